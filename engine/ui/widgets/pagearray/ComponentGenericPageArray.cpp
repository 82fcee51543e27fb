/*
 * Makes a row of pages follow a JSON array that a data-source path names. A change to one of the
 * page-data properties bumps the modify count of the shared "^" reference; OnDataSourceChanged
 * then rebuilds m_filteredIndices and has the subclass resize its page list to match. A page's
 * lookup comes back through GetPageDataSource, which turns the page index into an element through
 * those indices and points the shared reference at it. Update watches the bound source and bumps
 * the same count when the source changes or is replaced. The remaining code rewrites the
 * data-source ids of legacy screens to caret names once loading ends, and creates pages by
 * converting a component or cloning a template.
 */
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"

#include "core/json/JsonParser.h"
#include "definitions/datasources/DataSource.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/components/ComponentModifyTicket.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"

#include <json/writer.h>

#include <algorithm>
#include <set>
#include <string>

namespace Vantle
{

static const u32 kPageArrayCategoryBits = 1;
static char const kCaret = '^';
static char const kAbsoluteIdMark = '$';
static char const kIdSeparator = '.';
/// Screens up to this version named the data of a page by the page array's path.
static const Version kLastLegacyScreenVersion(1, 4, 0, 1);

// The function-local static is built on the first call, so the registration below and any type
// that names this one as its base get a constructed object whatever the order of static
// initialisation.
UIComponentTypeInfo& ComponentGenericPageArray::GetTypeInfoStatic()
{
    // Abstract: registered without a builder, so only its subclasses are ever created.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentGenericPageArray"), QuoinUI::GenerateCustomTypeId(),
                                          kPageArrayCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentGenericScrollingPane::GetTypeInfoStatic(),
                                          nullptr);
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_genericPageArrayTypeRegistration = ComponentGenericPageArray::GetTypeInfoStatic();

namespace
{

// One null value with static lifetime: functions that answer a Json::Value by reference can return
// it, and m_currentElement can point at it instead of being null.
Json::Value const& SharedNull()
{
    static const Json::Value s_null;
    return s_null;
}

/// The text as JSON; text that does not parse stands for a JSON string.
Json::Value ParseFilterValue(AsciiString const& text)
{
    Json::Value value;
    if (JsonParser::Parse(std::string(text._GetPtr(), text.GetLength()), value))
        return value;
    // Reached for a plain word set before loading finished, because OnPropertyChanged turns such
    // text into a JSON string only afterwards.
    return Json::Value(text._GetPtr());
}

// The empty indentation keeps the result on one line, so the string value abc becomes "abc" with
// its quotes and nothing more.
std::string CompactJson(Json::Value const& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Numbers, strings and booleans pass; a member seen with several types passes as soon as one of
// them is among these.
bool HasValueType(std::set<Json::ValueType> const& types)
{
    for (Json::ValueType type : {Json::intValue, Json::uintValue, Json::realValue, Json::stringValue, Json::booleanValue})
    {
        if (types.count(type) != 0)
            return true;
    }
    return false;
}

bool HasArrayType(std::set<Json::ValueType> const& types)
{
    return types.count(Json::arrayValue) != 0;
}

/// Every member path below the schema's object members whose types pass the test, members joined
/// by '.', descending through nested objects.
void CollectMemberPaths(QuoinUI::DataSourceSchema const& schema, AsciiString const& prefix,
                        bool (*wanted)(std::set<Json::ValueType> const&), std::vector<AsciiString>& names)
{
    // A schema without object members ends the recursion.
    QuoinUI::DataSourceSchema::Members const* members = schema.GetMembers();
    if (members == nullptr)
        return;
    for (auto const& member : *members)
    {
        AsciiString path(prefix);
        if (!prefix.IsEmpty())
            path.Append(".");
        // The prefix was escaped by the outer call, so only the new member name is escaped here.
        QuoinUI::DataSourcePath::EscapeFragment(path, AsciiString(member.first.c_str()));
        if (wanted(member.second.GetTypes()))
            names.push_back(path);
        // Descends whether or not the member itself passed. With HasValueType, an object a holding
        // a number b gives no entry for a, but one for a.b.
        CollectMemberPaths(member.second, path, wanted, names);
    }
}

/// The enclosing screen is one written before pages named their data "^"; no screen, no legacy.
bool IsInLegacyScreen(Component* component)
{
    Component* screen = component->GetParentScreen();
    // The type check has to come before the cast below, which is unchecked.
    if (screen == nullptr || !screen->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        return false;
    return static_cast<ComponentScreen*>(screen)->GetVersion() <= kLastLegacyScreenVersion;
}

} // namespace

namespace Internal
{

// Turns the path of a page array into the caret name that reaches its page from the component. For
// a component in a page of array B, itself inside a page of array A, the path of B becomes "^" and
// the path of A becomes "^^".
AsciiString RewriteLegacyDataSourceID(Component* component, AsciiString const& id)
{
    // Caret names hold no separator, so an id that was already rewritten passes through unchanged
    // and a second run does no harm.
    if (id.IndexOf(kIdSeparator) < 0)
        return id;
    std::string absolute;
    if (id._GetPtr()[0] == kAbsoluteIdMark)
    {
        absolute.assign(id._GetPtr(), id.GetLength());
    }
    else
    {
        // An id without the '$' mark is relative to the parent of the screen. With a parent id P,
        // the id S.list becomes P.S.list, the form that is compared with GetPathFromRoot below.
        Component* screen = component->GetParentScreen();
        Component* screenParent = screen != nullptr ? screen->GetParent() : nullptr;
        if (screenParent == nullptr)
            return id;
        absolute.assign(screenParent->GetId()._GetPtr(), screenParent->GetId().GetLength());
        absolute += kIdSeparator;
        absolute.append(id._GetPtr(), id.GetLength());
    }
    AsciiString const absoluteId(absolute.c_str());
    // Pages without an owner are passed over, but they still count as a level.
    unsigned int level = 0;
    // The walk starts at the component itself, so a page's own bindings count that page as level
    // 1.
    for (Component* ancestor = component; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (!ancestor->IsInstanceOf(ComponentGenericPage::GetTypeInfoStatic()))
            continue;
        ++level;
        ComponentGenericPageArray* owner = static_cast<ComponentGenericPage*>(ancestor)->GetPageArray();
        // The comparison ignores case, and the nearest matching page wins because the walk goes
        // outward.
        if (owner != nullptr && AsciiString(owner->GetPathFromRoot().c_str()).EqualsI(absoluteId))
            return AsciiString(std::string(level, kCaret).c_str());
    }
    return id;
}

void FixupLegacyDataSourceID(Component* component)
{
    QuoinUI::DataSourceComponentBinding* bindings = component->GetDataBindings().Get();
    // The bindings object may belong to another component; only its owner rewrites it.
    if (bindings == nullptr || bindings->GetOwner() != component || !IsInLegacyScreen(component))
        return;
    // Changes are gathered first and applied after the loop, so the bindings are not written to
    // while they are being iterated.
    std::vector<std::pair<std::string, QuoinUI::DataSourcePath>> rewritten;
    for (auto const& binding : bindings->GetBindings())
    {
        AsciiString const name = RewriteLegacyDataSourceID(component, binding.second.GetSourceName());
        // Only the source name is replaced; the fragments that lead into the element stay as they
        // were.
        if (!name.Equals(binding.second.GetSourceName()))
            rewritten.emplace_back(binding.first, QuoinUI::DataSourcePath(name, binding.second.GetFragments()));
    }
    for (auto const& binding : rewritten)
        bindings->SetBinding(AsciiString(binding.first.c_str()), binding.second);
}

} // namespace Internal

// ---------------------------------------------------------------------------------------------
// The shared "^" reference.

ComponentGenericPageArray::ComponentGenericPageDataReference::ComponentGenericPageDataReference(ComponentGenericPageArray* owner)
    : m_owner(owner), m_currentElement(&SharedNull())
{
}

// Looks the source up again on each call and keeps no pointer to it. The lookup starts at the page
// array and not at one of its pages, so a caret in the page data path means a page further out.
QuoinUI::DataSource* ComponentGenericPageArray::ComponentGenericPageDataReference::GetDataSource()
{
    if (m_owner == nullptr)
        return nullptr;
    QuoinUI::IDataSourceReference* source = m_owner->GetDataSource(m_owner->GetPageDataPath().GetSourceName());
    return source != nullptr ? source->GetDataSource() : nullptr;
}

// Describes the elements of the bound array in general, whichever element the reference points at
// now.
QuoinUI::DataSourceSchema ComponentGenericPageArray::ComponentGenericPageDataReference::GetSchema() const
{
    return m_owner != nullptr ? m_owner->GetPageDataSourceSchema() : QuoinUI::DataSourceSchema();
}

// Stores only the pointer. The element stays inside the source's data, so the pointer is good only
// while that data stays in place.
void ComponentGenericPageArray::ComponentGenericPageDataReference::SetCurrentElement(Json::Value const* element)
{
    m_currentElement = element != nullptr ? element : &SharedNull();
}

// ---------------------------------------------------------------------------------------------
// Life cycle.

ComponentGenericPageArray::ComponentGenericPageArray() : m_pageDataReference(new ComponentGenericPageDataReference(this))
{
    SetTypeInfo(&GetTypeInfoStatic());
    // With these defaults a new page array has no bound array, no filter and no sorting.
    RegisterProperty(m_pageDataSourcePath, "pageDataSourcePath", AsciiString());
    RegisterProperty(m_pageDataSourceFilterKey, "pageDataSourceFilterKey", AsciiString());
    RegisterProperty(m_pageDataSourceFilterOperator, "pageDataSourceFilterOperator", AsciiString());
    RegisterProperty(m_pageDataSourceFilterValue, "pageDataSourceFilterValue", AsciiString());
    RegisterProperty(m_pageDataSourceSorter, "pageDataSourceSorter", AsciiString());
    RegisterProperty(m_pageDataSourceSortKey, "pageDataSourceSortKey", AsciiString());
    RegisterProperty(m_pageDataSourceSortDescending, "pageDataSourceSortDescending", false);
}

ComponentGenericPageArray::~ComponentGenericPageArray()
{
    // Bindings inside the pages may hold the reference a little longer than this page array.
    m_pageDataReference->ClearOwner();
}

void ComponentGenericPageArray::OnFinishedLoading()
{
    ComponentGenericScrollingPane::OnFinishedLoading();
    FixupLegacyDataSourceIds();
}

// Entries are recognised by address. A further page-data property has to be listed here too, or
// changing it will not start a recalculation.
bool ComponentGenericPageArray::IsPageDataProperty(UIPropertyMapEntryGeneric const* entry) const
{
    return entry == &m_pageDataSourcePath.second || entry == &m_pageDataSourceFilterKey.second ||
           entry == &m_pageDataSourceFilterOperator.second || entry == &m_pageDataSourceFilterValue.second ||
           entry == &m_pageDataSourceSorter.second || entry == &m_pageDataSourceSortKey.second ||
           entry == &m_pageDataSourceSortDescending.second;
}

void ComponentGenericPageArray::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentGenericScrollingPane::OnPropertyChanged(entry);
    // This stands before the loading check on purpose: the path is parsed while properties are
    // still being loaded, so m_pageDataPath is ready when loading ends.
    if (entry == &m_pageDataSourcePath.second)
    {
        m_pageDataPath = Deserialize<QuoinUI::DataSourcePath>(m_pageDataSourcePath.second.GetValue()._GetPtr());
        SetEditorHeaderDirty();
    }
    if (!GetFinishedLoading())
        return;
    if (entry == &m_pageDataSourceFilterValue.second)
    {
        AsciiString const text = m_pageDataSourceFilterValue.second.GetValue();
        Json::Value parsed;
        // An empty value means no filtering and stays empty.
        if (!text.IsEmpty() && !JsonParser::Parse(std::string(text._GetPtr(), text.GetLength()), parsed))
        {
            // Stored as a JSON string; the write comes back here and does the rest.
            m_pageDataSourceFilterValue.second.SetValue(AsciiString(CompactJson(Json::Value(text._GetPtr())).c_str()));
            return;
        }
    }
    if (!IsPageDataProperty(entry))
        return;
    // The next data-source update sees the reference out of date and recalculates.
    RegisterDependentDataSource(SmartPtr<QuoinUI::IDataSourceReference>(m_pageDataReference.Get()));
    m_pageDataReference->IncrementModifyCount();
}

// The four source names handled here answer true even when they add no entries; any other name
// goes to the base class.
bool ComponentGenericPageArray::GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                                         std::vector<AsciiString>& names)
{
    if (source.Equals(AsciiString("SubPageDataSourceKey")))
    {
        if (!m_pageDataPath.IsEmpty())
            CollectMemberPaths(GetPageDataSourceSchema(), AsciiString(), &HasValueType, names);
        return true;
    }
    if (source.Equals(AsciiString("SubPageDataSourceArray")))
    {
        // Entries have the form @(source).path. A source shop with an array member items gives
        // @(shop).items, as long as neither name needs escaping. Only members are collected, so an
        // array at the root of a source is not offered.
        for (auto const& named : GetDataSources())
        {
            if (named.second.Get() == nullptr)
                continue;
            AsciiString prefix("@(");
            QuoinUI::DataSourcePath::EscapeFragment(prefix, named.first);
            prefix.Append(").");
            std::vector<AsciiString> paths;
            CollectMemberPaths(named.second->GetSchema(), AsciiString(), &HasArrayType, paths);
            for (AsciiString const& path : paths)
            {
                AsciiString entry(prefix);
                entry.Append(path);
                names.push_back(entry);
            }
        }
        return true;
    }
    bool const filters = source.Equals(AsciiString("SubPageDataSourceFilterOperator"));
    if (filters || source.Equals(AsciiString("SubPageDataSourceSorter")))
    {
        QuoinUI::IDataSourceReference* found = nullptr;
        // Called only for the source it finds; the resolved data is not needed here.
        ResolvePageData(found);
        QuoinUI::DataSource* dataSource = found != nullptr ? found->GetDataSource() : nullptr;
        if (dataSource == nullptr)
            return true;
        if (filters)
        {
            for (auto const& filter : dataSource->GetAllFilters())
                names.push_back(filter.first);
        }
        else
        {
            for (auto const& sorter : dataSource->GetAllSorters())
                names.push_back(sorter.first);
        }
        return true;
    }
    return ComponentGenericScrollingPane::GetDropDownSourceEntries(component, source, names);
}

void ComponentGenericPageArray::OnDataSourceChanged()
{
    ComponentGenericScrollingPane::OnDataSourceChanged();
    // Without a bound array the page count is the subclass's own.
    if (m_pageDataPath.IsEmpty())
        return;
    // The indices have to be rebuilt before the resize, since pages created or refreshed by it
    // look up their elements through them. With five elements of which three pass the filter, the
    // list is resized to 3; without a source it is resized to 0.
    RecalculateFilteredDataSource();
    ResizePageArray(static_cast<unsigned long>(m_filteredIndices.size()));
}

void ComponentGenericPageArray::Update(float seconds)
{
    ComponentGenericScrollingPane::Update(seconds);
    if (!GetFinishedLoading())
        return;
    AsciiString const& name = m_pageDataPath.GetSourceName();
    // A missing source counts as null with count 0, which is also the starting state, so an
    // unbound page array signals nothing.
    QuoinUI::IDataSourceReference* found = name.IsEmpty() ? nullptr : GetDataSource(name);
    u32 const count = found != nullptr ? found->GetModifyCount() : 0;
    // Both are compared, because a replacement source may happen to have the same modify count as
    // the one before it.
    if (found == m_lastPageDataSource && count == m_lastPageDataSourceModifyCount)
        return;
    m_lastPageDataSource = found;
    m_lastPageDataSourceModifyCount = count;
    // Every binding to "^" inside the pages reads its element again.
    m_pageDataReference->IncrementModifyCount();
}

// ---------------------------------------------------------------------------------------------
// The data binding.

Json::Value const& ComponentGenericPageArray::ResolvePageData(QuoinUI::IDataSourceReference*& source) const
{
    // The out parameter is set on every path, so a caller can tell a missing source, where it is
    // null, from a source that holds nothing at the path.
    AsciiString const& name = m_pageDataPath.GetSourceName();
    source = name.IsEmpty() ? nullptr : const_cast<ComponentGenericPageArray*>(this)->GetDataSource(name);
    if (source == nullptr)
        return SharedNull();
    return m_pageDataPath.Resolve(source->GetData());
}

void ComponentGenericPageArray::RecalculateFilteredDataSource()
{
    // Cleared first, so each early return before the filtering leaves an empty list and not the
    // indices of older data.
    m_filteredIndices.clear();
    m_pageDataReference->IncrementModifyCount();
    QuoinUI::IDataSourceReference* source = nullptr;
    Json::Value const& elements = ResolvePageData(source);
    if (source == nullptr)
        return;
    // Registered before the array check, so data that is not an array yet still triggers a
    // recalculation when it changes.
    RegisterDependentDataSource(SmartPtr<QuoinUI::IDataSourceReference>(source));
    if (!elements.isArray())
        return;
    QuoinUI::DataSource* dataSource = source->GetDataSource();
    QuoinUI::DataSourcePath const filterKey =
        Deserialize<QuoinUI::DataSourcePath>(m_pageDataSourceFilterKey.second.GetValue()._GetPtr());
    AsciiString const& filterText = m_pageDataSourceFilterValue.second.GetValue();
    Json::ArrayIndex const size = elements.size();
    // Filtering needs both a value and a key; if either is empty, every element is kept in array
    // order.
    if (filterText.IsEmpty() || filterKey.IsEmpty())
    {
        for (Json::ArrayIndex i = 0; i < size; ++i)
            m_filteredIndices.push_back(i);
    }
    else
    {
        QuoinUI::DataSource::Filter const filter =
            dataSource != nullptr ? dataSource->GetFilter(m_pageDataSourceFilterOperator.second.GetValue())
                                  : QuoinUI::DataSource::Filter();
        // An operator the source does not know, or a reference without a data source, gives no
        // pages at all, not an unfiltered list.
        if (!filter)
            return;
        Json::Value const operand = ParseFilterValue(filterText);
        for (Json::ArrayIndex i = 0; i < size; ++i)
        {
            if (filter(elements[i], filterKey, operand))
                m_filteredIndices.push_back(i);
        }
    }
    QuoinUI::DataSourcePath const sortKey =
        Deserialize<QuoinUI::DataSourcePath>(m_pageDataSourceSortKey.second.GetValue()._GetPtr());
    // Without a key, a data source or a known sorter the array order stays, and the descending
    // flag has no effect either, since it is read after these returns.
    if (sortKey.IsEmpty() || dataSource == nullptr)
        return;
    QuoinUI::DataSource::Sorter const sorter = dataSource->GetSorter(m_pageDataSourceSorter.second.GetValue());
    if (!sorter)
        return;
    // Only the indices move, never the elements. With a sorter that puts smaller values first, the
    // keys 3, 1, 2 give the indices 1, 2, 0. The sorter has to be a strict ordering, as
    // std::stable_sort demands.
    std::stable_sort(m_filteredIndices.begin(), m_filteredIndices.end(), [&](u32 a, u32 b) {
        return sorter(sortKey.Resolve(elements[a]), sortKey.Resolve(elements[b]));
    });
    // Reversing also turns round elements with equal keys: the keys 5, 5, 1 sort to the indices 2,
    // 0, 1 and end as 1, 0, 2.
    if (m_pageDataSourceSortDescending.second.GetCachedValue())
        std::reverse(m_filteredIndices.begin(), m_filteredIndices.end());
}

QuoinUI::IDataSourceReference* ComponentGenericPageArray::GetPageDataSource(AsciiString const& name, int pageIndex) const
{
    ComponentGenericPageArray* self = const_cast<ComponentGenericPageArray*>(this);
    char const* text = name._GetPtr();
    if (name.IsEmpty() || text[0] != kCaret)
        return self->GetDataSource(name);
    if (name.GetLength() == 1)
    {
        // Covers a page that has no index yet, which is -1, and a page beyond the current filtered
        // list.
        if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= m_filteredIndices.size())
            return nullptr;
        QuoinUI::IDataSourceReference* source = nullptr;
        Json::Value const& elements = ResolvePageData(source);
        if (!elements.isArray())
            return nullptr;
        u32 const element = m_filteredIndices[static_cast<size_t>(pageIndex)];
        // The indices may be older than the data. If the array has shrunk since the last
        // recalculation, the page reads the null value and not an element past the end. With the
        // indices 0, 2, 5, page 1 gets element 2.
        m_pageDataReference->SetCurrentElement(element < elements.size() ? &elements[element] : nullptr);
        return m_pageDataReference.Get();
    }
    // One caret fewer reaches the page that encloses this page array, and so on outward.
    if (text[1] == kCaret)
        return self->GetDataSource(AsciiString(text + 1));
    return nullptr;
}

QuoinUI::IDataSourceReference* ComponentGenericPageArray::GetPageDataSourceTemplate() const
{
    // Drops the element left by the last lookup, so the data reads as null while the schema still
    // describes an element.
    m_pageDataReference->SetCurrentElement(nullptr);
    return m_pageDataReference.Get();
}

QuoinUI::DataSourceSchema ComponentGenericPageArray::GetPageDataSourceSchema() const
{
    QuoinUI::IDataSourceReference* source = nullptr;
    Json::Value const& elements = ResolvePageData(source);
    // An empty array says nothing about the structure of its elements.
    if (!elements.isArray() || elements.empty())
        return QuoinUI::DataSourceSchema();
    QuoinUI::DataSourceSchema whole;
    // The example is the whole array and not just its first element; the structure of one element
    // is then taken out of the result.
    whole.AddFromExample(elements);
    return whole.GetElements() != nullptr ? *whole.GetElements() : QuoinUI::DataSourceSchema();
}

void ComponentGenericPageArray::FixupLegacyDataSourceIds()
{
    // The page array is not a page itself, so counting starts at the page around it: a path that
    // names the enclosing page array becomes "^".
    if (IsInLegacyScreen(this))
    {
        AsciiString const name = Internal::RewriteLegacyDataSourceID(this, m_pageDataPath.GetSourceName());
        // Writing the property, and not m_pageDataPath directly, sends the new path through
        // OnPropertyChanged, which parses it again.
        if (!name.Equals(m_pageDataPath.GetSourceName()))
            m_pageDataSourcePath.second.SetValue(
                Serialize<QuoinUI::DataSourcePath>(QuoinUI::DataSourcePath(name, m_pageDataPath.GetFragments())));
    }
    std::vector<Component*> pending;
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        pending.push_back(child);
    // Depth first, in child order.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty())
    {
        Component* descendant = pending.back();
        pending.pop_back();
        Internal::FixupLegacyDataSourceID(descendant);
        std::vector<Component*> children;
        for (Component* child = descendant->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            children.push_back(child);
        // Pushed in reverse so that the first child is on top of the stack. For children A and B,
        // where A holds A1, the order is A, A1, B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// ---------------------------------------------------------------------------------------------
// Pages.

bool ComponentGenericPageArray::SetScrollToPage(Component*)
{
    // The base class does not scroll, so it reports that the component was not brought into view.
    return false;
}

void ComponentGenericPageArray::SetPagesParentAndIndex(ComponentGenericPage& page, int index)
{
    page.SetPagesParentAndIndex(this, index);
}

void ComponentGenericPageArray::SetPagesParent(ComponentGenericPage& page)
{
    // The index stays as it was, -1 on a new page, and for that index GetPageDataSource answers
    // null to "^".
    page.SetPagesParent(this);
}

ComponentGenericPage* ComponentGenericPageArray::FindAncestorGenericPage(Component* component)
{
    for (Component* ancestor = component; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->IsInstanceOf(ComponentGenericPage::GetTypeInfoStatic()))
            return static_cast<ComponentGenericPage*>(ancestor);
    }
    return nullptr;
}

ComponentGenericPageArray* ComponentGenericPageArray::FindAncestorGenericPageArray(Component* component)
{
    // Starting at the parent means that a page array passed in gets the one around it and not
    // itself.
    for (Component* ancestor = component != nullptr ? component->GetParent() : nullptr; ancestor != nullptr;
         ancestor = ancestor->GetParent())
    {
        if (ancestor->IsInstanceOf(GetTypeInfoStatic()))
            return static_cast<ComponentGenericPageArray*>(ancestor);
    }
    return nullptr;
}

// The page type has to derive from ComponentGenericPage, because the casts below are unchecked. A
// converted component is marked for deletion, so callers must go on with the returned page. The
// owner is not set here; that is left to SetPagesParent or SetPagesParentAndIndex.
ComponentGenericPage* ComponentGenericPageArray::ConvertToPage(Component* component, UIComponentTypeInfo& pageType)
{
    if (component->IsInstanceOf(pageType))
        return static_cast<ComponentGenericPage*>(component);
    // The tree may change even inside the scene update: the ticket lets this page array rebuild it.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
    // Flags, parent and position are read before anything is changed: the position is lost once
    // the component is detached, and its delete flag is overwritten further down.
    bool const canDelete = component->GetCanDelete();
    bool const canRename = component->GetCanRename();
    bool const finished = component->GetFinishedLoading();
    Component* parent = component->GetParent();
    u32 const index = parent != nullptr ? parent->GetChildIndex(component) : Component::kNoIndex;
    ComponentGenericPage* page = static_cast<ComponentGenericPage*>(pageType.CreateNew());
    page->SetId(component->GetId());
    page->SetCanDelete(canDelete);
    page->SetCanRename(canRename);
    component->CloneLoadedData(page);
    // Saved again, the converted page is read back as its new type.
    if (ComponentInstantiationDefinition* loaded = page->GetLoadedData())
        loaded->SetTypeName(pageType.GetTypeName());
    component->CloneProperties(page);
    component->CloneAnimations(page);
    component->CloneEvents(page);
    // Detaching the first child makes the next one first, so the children move over in their order
    // and the loop ends when none is left.
    while (Component* child = component->GetFirstChild())
    {
        child->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        page->AddChild(child, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
    // The component may be one that must not be deleted; its own setting was copied to the page
    // above, so it can be lifted here.
    component->SetCanDelete(true);
    component->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    GameCore::Internal::MarkEntityForDelete(component);
    // Inserted after the old component has left, so the same index is the same place: from a, x, b
    // with x at 1, detaching leaves a, b and inserting at 1 gives a, page, b.
    if (parent != nullptr)
        parent->InsertChildAt(page, index, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // A component still being loaded gives a page that is not finished here either.
    if (finished)
        page->FinishLoading(true);
    return page;
}

ComponentGenericPage* ComponentGenericPageArray::AddPageFromTemplate(ComponentGenericPage& pageTemplate, Component& pagesRoot,
                                                                     AsciiString const& id, int index)
{
    ComponentGenericPage* page = static_cast<ComponentGenericPage*>(pageTemplate.CloneComponent());
    // Allowed before the id is set, since the clone may carry over a template's ban on renaming.
    page->SetCanRename(true);
    page->SetId(id);
    // The template may be disabled; its clones have to be enabled on their own.
    page->SetEnabled(true);
    pagesRoot.AddChild(page, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // Owner and index come before FinishLoading, so a lookup of "^" made while the page finishes
    // already reaches its element.
    page->SetPagesParentAndIndex(this, index);
    if (GetFinishedLoading())
        page->FinishLoading(true);
    return page;
}

} // namespace Vantle
