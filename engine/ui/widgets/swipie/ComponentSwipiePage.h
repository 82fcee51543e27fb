#pragma once

#include "core/math/Colour.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"

#include <vector>

namespace Vantle
{

class ComponentExpandingItem;
class ComponentSwipie;

/// One page of a swipe view: an optional content child that the page prepares, sizes itself to
/// and can take from a named template; a separator flag that keeps it out of paging; an expanded
/// state mirrored to an expanding-item content; the colour tween that dims it by its distance from the current page; and the culled
/// flag through which it answers disabled, invisible or frozen. A page without an owning swipe
/// view neither dims nor reports taps nor culls. Main thread only.
class ComponentSwipiePage : public ComponentGenericPage
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentSwipiePage();
    ~ComponentSwipiePage() override;

    // Component operations this class overrides.

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The saved file names the current content.
    void PrepareToSave() override;
    /// Tweens the colour towards the dimming target.
    void Update(float seconds) override;
    void PostCreate() override;
    /// The view's content template names for the source "SwipiePageContentTemplate".
    bool GetPropertyDropDowns(GameCore::GameCoreEntity* entity, AsciiString const& sourceName,
                              std::vector<AsciiString>& entries) const override;
    /// Takes the dimming target at once.
    void EnabledFirstUpdate() override;
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override;
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override;
    /// With content, sizing to the content replaces the visual layout.
    void PerformLayout() override;

    // The owning view and the page's place in it.

    /// The owning page array when it is a swipe view, else null.
    ComponentSwipie* GetParentSwipie() const;

    // Content.

    /// Finds the content child named by "contentId".
    virtual void InitChildPointers();
    ComponentVisual* GetContent() const { return m_content; }
    /// Replaces the content (the old one is deleted); null leaves the page empty.
    void SetContent(ComponentVisual* content);
    void UpdateContent();
    void PrepareContent();
    void UpdateContentExpandedState();
    /// The page takes the content's size along the axis (both sizes without lateral fill), and
    /// the content then fills the page.
    void UpdateContentBounds();
    /// "contentTemplate": the id of the template whose clone becomes the content.
    AsciiString const& GetContentTemplate() const { return m_contentTemplate.second.GetValue(); }
    bool IsContentSupplied() const { return m_contentSupplied; }
    void SetContentSupplied(bool supplied) { m_contentSupplied = supplied; }

    // Paging.

    /// Culls or un-culls the page, reporting a change of its enabled, visible and updating
    /// answers as changes of those properties.
    void SetAutoCulled(bool culled);
    /// The "enabled" property is false.
    bool IsExcludedFromLayout() const;
    bool IsSeparator() const { return m_isSeparator.second.GetCachedValue(); }
    /// Not a separator and enabled.
    bool IsPageActive() const;
    bool GetSizeToPane() const { return m_sizeToPane.second.GetCachedValue(); }

    // Expansion.

    /// A page that becomes expanded tells its view, which may contract the others.
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    /// The content is an expanding item.
    bool CanExpand() const;
    /// The content item started to open: the page becomes expanded.
    void OnExpandingItemClickedExpand(ComponentExpandingItem* item);
    /// The content item started to close: the page inside a view stops being expanded.
    void OnExpandingItemClickedContract(ComponentExpandingItem* item);

    // Dimming.

    float GetDimAmount() const { return m_dimAmount; }
    void SetDimAmount(float dim) { m_dimAmount = dim; }
    /// False without a view that dims; else the colour to tween to and the rate.
    bool GetTargetColourAndTweenRate(Colour& colour, float& rate) const;

private:
    void InvalidateSwipieLayout();
    /// The content as an expanding item, else null.
    ComponentExpandingItem* GetExpandingContent() const;
    /// Hooks or unhooks the page's listeners on the content item's opening and closing events.
    void ListenToExpandingContent(bool listen);
    /// The listeners on the content's events, which pass the item as a plain component.
    void OnContentExpandingStarted(Component* sender);
    void OnContentContractingStarted(Component* sender);

    PropertyMember<bool> m_sizeToPane;
    PropertyMember<AsciiString> m_contentTemplate;
    PropertyMember<AsciiString> m_contentId;
    PropertyMember<bool> m_isSeparator;

    float m_dimAmount = 0.0f;
    bool m_contentSupplied = false;
    bool m_expanded = false;
    /// Set while culling reports its changed answers: the page's place in the row stays.
    bool m_reportingCull = false;
    /// Not owned beyond the tree: a child of this page.
    ComponentVisual* m_content = nullptr;
};

class ComponentSwipiePage::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSwipiePage") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSwipiePage::GetTypeInfoStatic(); }
};

} // namespace Vantle
