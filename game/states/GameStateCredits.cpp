/*
 * Runs the credits roll as a small fight between the robot and enemies placed along the names.
 * Enter builds the robot, fills the list's pages from an XML file and creates a fixed set of
 * pairings, each of which can hold one name and its enemies. Update moves the entities and camera
 * first and then runs the substate: names entering a band around the middle of the view are paired
 * while the list scrolls, and a held name near the band's top stops the list until no pairing
 * holds a name. When the list reaches its end, random explosions follow until Exit. The SnakeWorld
 * singleton passes the view, the target finder and the destroying time to the robot, so Exit has
 * to detach the finder, which captures this state.
 */
#include "GameStateCredits.h"
#include "GameSession.h"

#include "core/math/Random.h"
#include "core/streams/XmlDocumentLoader.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/InterleavedLayers.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/entities/EntityGameLinks.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetControl.h"
#include "game/ui/GameUIComponents.h"
#include "game/world/IGameHost.h"
#include "scene/particles/MagicParticleSystem.h"
#include "audio/cues/SoundProperties.h"
#include "text/layout/BakedStringBox.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/text/ComponentText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace
{
namespace GameStateCreditsLocal
{
using namespace GameUIComponents;

const char* const kCreditsFile = "xml/credits.xml";
const char* const kCreditsList = "@credits";
const char* const kCategory = "category";
const char* const kName = "name";
const char* const kItemTag = "item";
// Both tags are shown in a page's category text, so a title and a category look the same to the
// rest of the code.
const char* const kHeadingTags[] = {"category", "title"};
const char* const kLocalise = "localiseText";
const char* const kAutoScroll = "autoScrollEnabled";
const char* const kDie = "die";
const char* const kDead = "dead";
const char* const kFinishedTrigger = "@triggerCreditsFinished";
const char* const kEnemyTemplate = "creditsEnemy";
const char* const kExplosionAtlas = "explosionEffects";
const char* const kExplosionCue = "explosionCredits";
// UpdateEndSequence draws an index from 0 to 4 with a literal 5, so the list and that factor have
// to change together.
const char* const kExplosions[] = {"explosionBig", "explosionBombTruck", "explosionVantle", "bigEnemyExplosion", "nukeExplosion"};
// Indexed by the same number that SetUpSnake casts to SegmentColour::Colour, so the order has to
// match that enum.
const char* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};
const int kColourCount = 6;
// The view opens at this scale, and UpdateCamera then sets the running scale as the zoom target.
const float kStartViewScale = 0.75f;
const float kRunningViewScale = 0.6f;
const float kStartCameraY = -50.0f;
const float kCameraHeight = 1000.0f;
// The robot gets 5 to 7 segments: this minimum plus two random bits. The first bit adds a segment
// of the lower level, the second one of the higher.
const int kMinimumSegments = 5;
const int kBaseLevelOnes = 4;

// Tags are compared without regard to case, here and in IsHeading.
bool IsItem(TiXmlElement const* element)
{
    return strcasecmp(element->Value(), kItemTag) == 0;
}

bool IsHeading(TiXmlElement const* element)
{
    for (char const* tag : kHeadingTags)
    {
        if (strcasecmp(element->Value(), tag) == 0)
        {
            return true;
        }
    }
    return false;
}

/// The top bit of one step of the game's random generator.
u32 RandomBit()
{
    return static_cast<u32>(Math::g_random.Step() >> 63);
}

// Looked up by name on each call and null when there is no such atlas, which both Enter and Exit
// check for.
GamePropertyTextureAtlas* ExplosionAtlas()
{
    return GamePropertyTextureAtlas::FindNamed(Vantle::AsciiString(kExplosionAtlas));
}

// Accepts a missing component, so FillPages can pass on the result of a child search unchecked. A
// null value becomes an empty string, and the component is enabled even then.
void ShowText(Vantle::Component* text, char const* value)
{
    if (text == nullptr)
    {
        return;
    }
    text->SetIsEnabled(true);
    SetPlainText(text, value != nullptr ? value : "");
}
} // namespace GameStateCreditsLocal
} // namespace

// Builds nothing: robot, pages and pairings come with Enter. The session may be null, in which
// case Update leaves out the weapons screen.
GameStateCredits::GameStateCredits(IGameHost& host, GameSession* session)
    : State(GAME_STATE_CREDITS), m_host(host), m_session(session), m_subState(SUBSTATE_SCROLLING), m_credits(nullptr), m_snake(nullptr) {}

// Exit has normally emptied the list by now; this frees the pairings of a state destroyed without
// it.
GameStateCredits::~GameStateCredits()
{
    for (EnemyCreditPairing* pairing : m_pairings)
    {
        delete pairing;
    }
}

// Estimates the pages FillPages will need, spacers included. It counts every child element, while
// FillPages gives no page to one that is neither item nor heading. A null root counts as zero
// pages.
int GameStateCredits::CountPages(TiXmlElement const* root)
{
    using namespace GameStateCreditsLocal;
    int count = 0;
    bool previousIsItem = true;
    for (TiXmlElement const* element = root != nullptr ? root->FirstChildElement() : nullptr; element != nullptr;
         element = element->NextSiblingElement())
    {
        bool const item = IsItem(element);
        // An item after anything but an item is charged one page more, for a spacer. Category,
        // item, item, category, item gives 1 + 2 + 1 + 1 + 2 = 7. Starting with previousIsItem
        // true keeps an item at the very top from being charged double.
        count += item && !previousIsItem ? 2 : 1;
        previousIsItem = item;
    }
    return count;
}

// Walks the elements and the pages side by side. Items, headings and the spacer between an item
// and a following heading each use up one page.
void GameStateCredits::FillPages(TiXmlElement const* root, Vantle::ComponentCredits& list, int pageCount)
{
    using namespace GameStateCreditsLocal;
    int page = 0;
    // Starts false so that no spacer goes before the first heading. It changes only when a text
    // was really shown, so an element with empty text does not affect where the next spacer falls.
    bool lastWasItem = false;
    for (TiXmlElement const* element = root != nullptr ? root->FirstChildElement() : nullptr; element != nullptr && page < pageCount;
         element = element->NextSiblingElement())
    {
        bool const item = IsItem(element);
        bool const heading = IsHeading(element);
        if (!item && !heading)
        {
            continue;
        }
        if (heading && lastWasItem)
        {
            // The spacer is a page with its category hidden and its name enabled but empty.
            // UpdateScrolling passes over empty texts, so a spacer gets no enemies.
            Vantle::Component* spacer = list.GetPage(page);
            if (spacer != nullptr)
            {
                if (Vantle::Component* category = spacer->FindChildComponent(Vantle::AsciiString(kCategory)))
                {
                    category->SetIsEnabled(false);
                }
                ShowText(spacer->FindChildComponent(Vantle::AsciiString(kName)), "");
            }
            // The count of the file can fall short of the pages its spacers take: the filling
            // stops at the last page counted.
            if (++page >= pageCount)
            {
                return;
            }
        }
        Vantle::Component* shown = list.GetPage(page);
        // Moved on before the null check, so a page the list cannot supply still uses up its
        // number and the later elements keep their places.
        ++page;
        if (shown == nullptr)
        {
            continue;
        }
        Vantle::Component* category = shown->FindChildComponent(Vantle::AsciiString(kCategory));
        Vantle::Component* name = shown->FindChildComponent(Vantle::AsciiString(kName));
        // Both texts are hidden first so that only the one chosen below ends up enabled; ShownText
        // depends on this to tell a name from a heading.
        for (Vantle::Component* text : {category, name})
        {
            if (text != nullptr)
            {
                text->SetIsEnabled(false);
            }
        }
        char const* text = element->GetText();
        if (text == nullptr || *text == '\0')
        {
            shown->SetIsEnabled(false);
            continue;
        }
        shown->SetIsEnabled(true);
        ShowText(heading ? category : name, text);
        lastWasItem = item;
    }
}

// Without a list component or a readable file the pages stay as they were. The list is resized
// before filling because FillPages fetches its pages by index.
void GameStateCredits::LoadCredits()
{
    using namespace GameStateCreditsLocal;
    TiXmlDocument document;
    if (m_credits == nullptr || !Vantle::XmlDocumentLoader::LoadFile(document, kCreditsFile))
    {
        return;
    }
    TiXmlElement const* root = document.RootElement();
    int const count = CountPages(root);
    m_credits->ResizePageArray(static_cast<unsigned long>(count));
    FillPages(root, *m_credits, count);
}

// The order matters: the screen comes before the list is searched for in it, the list is filled
// before its pages are collected, and the pairings exist before the first scrolling update looks
// for a free one.
void GameStateCredits::Enter()
{
    using namespace GameStateCreditsLocal;
    if (m_screen == nullptr)
    {
        LoadScreen();
        if (m_screen != nullptr)
        {
            m_screen->SetIsEnabled(true);
        }
    }
    if (GamePropertyTextureAtlas* atlas = ExplosionAtlas())
    {
        // Loaded for the length of the credits only; Exit unloads it again.
        atlas->LoadTextureData();
        atlas->InstantiateDeferredTextures();
    }
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.m_gameState = GAME_STATE_CREDITS;
    world.m_creditsDestroyingTime = 0.0f;
    // The robot hunts the enemies of the paired names: without them it only wandered, and a name
    // whose enemies stood out of its turrets' reach held the roll for good.
    world.m_findTarget = SnakeWorld::TargetFinder(
        [this](_Vector2<float> const& position, bool) { return FindRobotTarget(position); });
    // The robot's own cues (its segments' alarms, the loops it stops when it goes) sound here as
    // in a fight.
    world.m_onCue = SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::PlayCue(name); });
    // The two cue callbacks capture nothing, so unlike the target finder they do not depend on
    // this state staying alive.
    world.m_onStopCue = SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::StopCue(name); });
    StartInBackground();
    if (m_screen != nullptr)
    {
        m_screen->SetIsEnabled(true);
    }
    m_credits = FindAs<Vantle::ComponentCredits>(m_screen, kCreditsList);
    LoadCredits();
    // Collected after LoadCredits, since resizing decides which pages there are. These are plain
    // pointers into the screen, and Exit drops them together with it.
    m_pages.clear();
    if (m_credits != nullptr)
    {
        m_credits->SetScrollPositionToBeginning();
        for (int index = 0; index < m_credits->GetNumPages(); ++index)
        {
            m_pages.push_back(m_credits->GetPage(index));
        }
    }
    // The number of pairings limits how many names can have enemies at once. They are created
    // without a name and reused as names come and go.
    for (int i = 0; i < kPairingCount; ++i)
    {
        m_pairings.push_back(new EnemyCreditPairing());
    }
    ToScrolling();
}

// Places the camera before the robot is made. The closing UpdateCamera also writes the view into
// SnakeWorld, so the robot knows its bounds before its first update; without a robot that call
// returns early and writes nothing.
void GameStateCredits::StartInBackground()
{
    using namespace GameStateCreditsLocal;
    if (GameCamera* camera = m_host.GetGameCamera())
    {
        camera->SetViewScale(kStartViewScale);
        camera->SetTargetZoom(kStartViewScale);
        camera->SetPosition(_Vector3<float>(0.0f, kStartCameraY, kCameraHeight));
        camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        camera->SetupCameraGame();
    }
    if (m_snake == nullptr)
    {
        SetUpSnake();
    }
    UpdateCamera(0.0f);
}

// Builds the robot in a fixed order: segment levels, weapons lent to SnakeWorld, atlas made from
// those weapons, colours drawn, segments created and attached. If the entity manager or the robot
// is missing it gives up, and m_snake stays null.
void GameStateCredits::SetUpSnake()
{
    using namespace GameStateCreditsLocal;
    EntityManager* manager = EntityManager::GetInstance();
    GadgetControl* loadout = m_host.GetGadgetControl();
    if (manager == nullptr)
    {
        return;
    }
    EntitySpawnInfo origin;
    m_snake = static_cast<Snake*>(manager->Create(ENTITY_TYPE_SNAKE, &origin));
    if (m_snake == nullptr)
    {
        return;
    }
    u32 const extraOne = RandomBit();
    u32 const extraTwo = RandomBit();
    u32 const count = kMinimumSegments + extraOne + extraTwo;
    std::vector<u32> levels(count, 1u);
    // With bits 1 and 0 there are 6 segments: indices 0 to 4 keep level 1 and index 5 gets level
    // 2. With bits 0 and 1 there are also 6, but indices 4 and 5 get level 2. At least one segment
    // is therefore always of the higher level.
    for (u32 i = kBaseLevelOnes + extraOne; i < count; ++i)
    {
        levels[i] = 2u;
    }
    // Shuffled so that the stronger segments do not always sit at the tail.
    ShuffleIndices(levels.data(), count);
    // The robot's world lends each segment the weapon its colour has equipped; outside a fight
    // nothing else has told it the loadout, and segments without a weapon never fire.
    SnakeWorld& world = SnakeWorld::GetInstance();
    for (int colour = 0; loadout != nullptr && colour < SnakeWorld::kBodyColourCount; ++colour)
    {
        world.m_weapons[colour] = loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour));
    }
    if (loadout != nullptr)
    {
        world.m_gadgetProperties = loadout->GetProperties();
    }
    // The atlas packs the icons and turrets of the weapons just lent to the robot.
    if (auto* segments = dynamic_cast<SnakeSegment::Builder*>(manager->GetBuilder(ENTITY_TYPE_SEGMENT)))
    {
        segments->GenerateAtlas();
    }
    std::vector<std::string> templates;
    for (u32 i = 0; i < count; ++i)
    {
        // A colour whose equipped weapon heals cannot fight the credits' enemies: drawn again.
        // Red's starting weapon never heals, so the drawing ends.
        for (;;)
        {
            // Maps the top 32 bits of a step to 0 to 5: multiplying by 3 and shifting by 31 is the
            // same as multiplying by 6 and shifting by 32. A top half of 2^31 gives 3.
            int const colour = static_cast<int>((3ull * (Math::g_random.Step() >> 32)) >> 31);
            Vantle::AsciiString const weapon =
                loadout != nullptr ? loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour)) : Vantle::AsciiString();
            // Guns are found by weapon name plus a level digit, and the level 1 entry is the one
            // asked whether the weapon heals. A name without a gun is drawn again as well.
            GunProperties* gun = GunProperties::FindGun(Vantle::AsciiString((std::string(weapon._GetPtr()) + "1").c_str()));
            if (gun == nullptr || gun->IsHealing())
            {
                continue;
            }
            // Template names carry the level plus one: red at level 1 becomes "red2", at level 2
            // "red3".
            templates.push_back(std::string(kColourNames[colour]) + std::to_string(levels[i] + 1));
            break;
        }
    }
    bool first = true;
    for (std::string const& name : templates)
    {
        EntitySpawnInfo info;
        SnakeSegment* segment = static_cast<SnakeSegment*>(manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(name.c_str())));
        if (segment == nullptr)
        {
            continue;
        }
        // The flag falls only after a segment was attached, so if the first creation fails, the
        // next segment that succeeds takes the first place.
        if (first)
        {
            m_snake->InsertFirstSegment(segment, true);
        }
        else
        {
            m_snake->InsertSegmentAtTail(segment, true);
        }
        segment->ToCredits();
        first = false;
    }
    m_snake->PregeneratePath(0.0f);
    m_snake->StartCreditsState();
}

// Centres the eye and its target on the middle of the visible range, with both at y = 0, so the
// slight tilt of the opening position is gone after the first call. The height is kept.
// ViewToSnakeWorld runs last so that the robot gets the view after this move.
void GameStateCredits::UpdateCamera(float)
{
    GameCamera* camera = m_host.GetGameCamera();
    if (m_snake == nullptr || camera == nullptr)
    {
        return;
    }
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    float const x = (bounds.m_minX + bounds.m_maxX) * 0.5f;
    camera->SetPosition(_Vector3<float>(x, 0.0f, camera->GetPosition().z));
    camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
    camera->SetTarget(_Vector3<float>(x, 0.0f, 0.0f));
    camera->SetTargetZoom(GameStateCreditsLocal::kRunningViewScale);
    ViewToSnakeWorld();
}

void GameStateCredits::ViewToSnakeWorld()
{
    GameCamera* camera = m_host.GetGameCamera();
    if (camera == nullptr)
    {
        return;
    }
    // The robot wanders inside the view and the view is the whole world here: what the robot
    // knew of the camera and the map came from the last fight or space and led it off the screen.
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.m_sectionMin = _Vector2<float>(bounds.m_minX, bounds.m_minY);
    world.m_sectionMax = _Vector2<float>(bounds.m_maxX, bounds.m_maxY);
    // Section and view are the same rectangle here: corners (-400, -300) and (400, 300) give a
    // look-at of (0, 0) and a half view of (400, 300).
    world.m_camera.m_lookAt = (world.m_sectionMin + world.m_sectionMax) * 0.5f;
    world.m_camera.m_halfView = (world.m_sectionMax - world.m_sectionMin) * 0.5f;
    world.m_camera.m_eyeOffset = camera->GetPosition() - camera->GetTarget();
    world.m_camera.m_viewScale = camera->GetViewScale();
}

// Stands in for the session's target search while the credits run. Only enemies of a pairing that
// holds a name are considered, and dying or dead ones are left out so that the robot does not keep
// aiming at them.
IEntity* GameStateCredits::FindRobotTarget(_Vector2<float> const& position) const
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // The farthest enemy of a paired name inside the view; of equal ones the first paired.
    IEntity* best = nullptr;
    float bestDistance = 0.0f;
    for (EnemyCreditPairing const* pairing : m_pairings)
    {
        if (pairing->m_component == nullptr)
        {
            continue;
        }
        for (Enemy* enemy : pairing->m_enemies)
        {
            if (enemy == nullptr || enemy->GetState() == Enemy::STATE_DYING || enemy->GetState() == Enemy::STATE_DEAD)
            {
                continue;
            }
            _Vector2<float> const& at = enemy->GetPos();
            // This rectangle is the camera view, written by ViewToSnakeWorld at each camera
            // update.
            bool const inView = at.x >= world.m_sectionMin.x && at.x <= world.m_sectionMax.x &&
                                at.y >= world.m_sectionMin.y && at.y <= world.m_sectionMax.y;
            float const distance = (at - position).LengthSquared();
            if (inView && distance > bestDistance)
            {
                best = enemy;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Gives the band of world heights in which names are fought over: the view's height shrunk around
// its middle by kBandShare. Without a camera both ends are zero, and the strict test in
// UpdateScrolling then admits no name.
void GameStateCredits::GetBand(float& bottom, float& top) const
{
    GameCamera* camera = m_host.GetGameCamera();
    if (camera == nullptr)
    {
        bottom = top = 0.0f;
        return;
    }
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    float const middle = (bounds.m_minY + bounds.m_maxY) * 0.5f;
    bottom = middle + kBandShare * (bounds.m_minY - middle);
    top = middle + kBandShare * (bounds.m_maxY - middle);
}

// Converts a component's screen position to world height, so that it can be compared with the
// band. Anything that is not a visual component gives 0.
float GameStateCredits::WorldY(Vantle::Component* component) const
{
    Vantle::ComponentVisual* visual = GameUIComponents::As<Vantle::ComponentVisual>(component);
    if (visual == nullptr)
    {
        return 0.0f;
    }
    return m_host.UIToWorld(visual->GetAbsolutePosition()).y;
}

// Finds the one text FillPages left enabled, trying the name before the category. Null means the
// page shows neither.
Vantle::Component* GameStateCredits::ShownText(Vantle::Component* page)
{
    using namespace GameStateCreditsLocal;
    if (page == nullptr)
    {
        return nullptr;
    }
    Vantle::Component* name = page->FindChildComponent(Vantle::AsciiString(kName));
    if (name != nullptr && name->IsEnabled())
    {
        return name;
    }
    Vantle::Component* category = page->FindChildComponent(Vantle::AsciiString(kCategory));
    return category != nullptr && category->IsEnabled() ? category : nullptr;
}

void GameStateCredits::Update(float dt)
{
    if (m_session != nullptr)
    {
        m_session->UpdateWeaponsScreen(dt);
    }
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        // Entities go before the pairings, so a pairing judges its enemies by the state this
        // frame's update left them in.
        manager->Update(dt);
        manager->PostUpdate(dt);
    }
    UpdateCamera(dt);
    if (Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem())
    {
        particles->Update(dt);
    }
    float& destroying = SnakeWorld::GetInstance().m_creditsDestroyingTime;
    // Counts only while the list is stopped and falls back to zero in any other substate. A stop
    // made later in this same call is first counted in the next frame.
    destroying = m_subState == SUBSTATE_DESTROYING ? destroying + dt : 0.0f;
    switch (m_subState)
    {
    case SUBSTATE_SCROLLING:
        UpdateScrolling(dt);
        break;
    case SUBSTATE_END_SEQUENCE:
        UpdateEndSequence(dt);
        break;
    // This is the destroying substate. Every pairing is updated, not just the one that stopped the
    // list, and scrolling goes on only when all of them have let go of their names.
    default:
    {
        bool busy = false;
        for (EnemyCreditPairing* pairing : m_pairings)
        {
            pairing->Update(*this);
            busy = busy || pairing->m_component != nullptr;
        }
        if (!busy)
        {
            ToScrolling();
        }
        break;
    }
    }
}

// Pairs names with enemies as they pass through the band and decides when the list has to stop.
// Pairings that already hold a name are not updated here; that waits until the list has stopped.
void GameStateCredits::UpdateScrolling(float)
{
    using namespace GameStateCreditsLocal;
    if (m_credits == nullptr)
    {
        return;
    }
    // The scroll position runs down towards its minimum, so reaching it means the roll has ended.
    if (m_credits->GetOrientedScrollPosition() <= m_credits->GetMinScrollPos())
    {
        ToEndSequence();
        return;
    }
    float bottom = 0.0f;
    float top = 0.0f;
    GetBand(bottom, top);
    bool reachingTop = false;
    for (Vantle::Component* page : m_pages)
    {
        Vantle::ComponentVisual* visual = As<Vantle::ComponentVisual>(page);
        Vantle::ComponentText* text = As<Vantle::ComponentText>(ShownText(page));
        // A page playing one of the two death animations was already beaten. Without this test it
        // would be given new enemies while still inside the band.
        if (visual == nullptr || !visual->IsEnabled() || text == nullptr || !visual->IsOnScreen() ||
            page->IsAnimationPlaying(Vantle::AsciiString(kDie), true) || page->IsAnimationPlaying(Vantle::AsciiString(kDead), true))
        {
            continue;
        }
        Vantle::UIPropertyMapEntryGeneric* value = text->GetPropertyPtr(Vantle::AsciiString("text"));
        if (value == nullptr || value->GetValueAsString().IsEmpty())
        {
            continue;
        }
        float const y = WorldY(text);
        if (!(bottom < y && y < top))
        {
            continue;
        }
        // The search stops at the pairing holding this page, so a name is never paired twice. If
        // none holds it and none is free, the name is tried again on the next update for as long
        // as it stays in the band.
        EnemyCreditPairing* holder = nullptr;
        EnemyCreditPairing* freePairing = nullptr;
        for (EnemyCreditPairing* pairing : m_pairings)
        {
            if (pairing->m_component == visual)
            {
                holder = pairing;
                break;
            }
            if (pairing->m_component == nullptr)
            {
                freePairing = pairing;
            }
        }
        if (holder != nullptr)
        {
            // Only a name that still holds a pairing can stop the list; one that found none free
            // scrolls past.
            reachingTop = reachingTop || std::fabs(y - top) < kStopDistance;
        }
        else if (freePairing != nullptr)
        {
            // The enemies take their places along the name at once.
            freePairing->SetComponent(visual);
            freePairing->Update(*this);
        }
    }
    // Decided after the loop, so that pages further on still get their enemies in this frame.
    if (reachingTop)
    {
        ToDestroying();
    }
}

// Runs on every update, so each frame adds one explosion and one cue at a random point of the
// view.
void GameStateCredits::UpdateEndSequence(float)
{
    using namespace GameStateCreditsLocal;
    GameCamera* camera = m_host.GetGameCamera();
    EntityManager* manager = EntityManager::GetInstance();
    if (camera == nullptr || manager == nullptr)
    {
        return;
    }
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    EntitySpawnInfo info;
    info.m_position.x = bounds.m_minX + (bounds.m_maxX - bounds.m_minX) * Math::g_random.NextUnit();
    info.m_position.y = bounds.m_minY + (bounds.m_maxY - bounds.m_minY) * Math::g_random.NextUnit();
    info.m_owner = m_snake != nullptr ? m_snake->GetHead() : nullptr;
    // Scales the top 32 bits of a step to 0 to 4: a top half of 2^31 gives 2.
    u32 const pick = static_cast<u32>(((Math::g_random.Step() >> 32) * 5ull) >> 32);
    manager->Create(ENTITY_TYPE_EXPLOSION, &info, Vantle::AsciiString(kExplosions[pick]));
    if (SoundProperties* sounds = m_host.GetSoundProperties())
    {
        sounds->PlayCue(Vantle::AsciiString(kExplosionCue));
    }
}

// Entered from Enter and again each time the pairings are all free. It undoes the stop made by
// ToDestroying, which writes the same property as false.
void GameStateCredits::ToScrolling()
{
    m_subState = SUBSTATE_SCROLLING;
    GameUIComponents::SetProperty(m_credits, GameStateCreditsLocal::kAutoScroll, "true");
}

void GameStateCredits::ToDestroying()
{
    m_subState = SUBSTATE_DESTROYING;
    GameUIComponents::SetProperty(m_credits, GameStateCreditsLocal::kAutoScroll, "false");
}

// The roar and the trigger happen once, because UpdateScrolling no longer runs after the substate
// changes. No branch of Update leads back out of this substate.
void GameStateCredits::ToEndSequence()
{
    if (m_snake != nullptr)
    {
        m_snake->DoRoar(SNAKEROAR_ROAR);
    }
    GameUIComponents::Fire(m_screen, GameStateCreditsLocal::kFinishedTrigger);
    m_subState = SUBSTATE_END_SEQUENCE;
}

void GameStateCredits::Draw()
{
    m_host.DoDrawCalls();
}

bool GameStateCredits::DrawsUserInterfaceLayer(i32 layer) const
{
    return InterleavedLayers::DrawsUserInterfaceLayer(layer, m_screen);
}

// Entities are destroyed first, after which m_snake and the pairings' enemy pointers are stale.
// The robot pointer is therefore cleared, and the pairings are deleted without touching their
// enemies again.
void GameStateCredits::Exit()
{
    using namespace GameStateCreditsLocal;
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->DestroyAllEntities();
    }
    m_snake = nullptr;
    if (m_screen != nullptr && Vantle::UserInterfaceManager::IsInstanceValid())
    {
        // The removal goes by screen id, and m_screen, m_credits and m_pages are all dropped right
        // after, since they point into that screen.
        Vantle::UserInterfaceManager::GetInstance()->RemoveScreenDelayed(m_screen->GetId());
    }
    m_screen = nullptr;
    m_credits = nullptr;
    m_pages.clear();
    for (EnemyCreditPairing* pairing : m_pairings)
    {
        delete pairing;
    }
    m_pairings.clear();
    Gun::ManuallyStopSoundLooping();
    if (GamePropertyTextureAtlas* atlas = ExplosionAtlas())
    {
        atlas->UnloadTextureData();
    }
    SnakeWorld& world = SnakeWorld::GetInstance();
    // The finder captures this state, so it must not stay in the singleton once the state is gone.
    world.m_findTarget = SnakeWorld::TargetFinder();
    world.m_gameState = GAME_STATE_MAIN;
}

// A pairing holds enemies only while it holds a name: a freed enemy dies and goes back to the
// pool, which may hand the same object to another pairing, so it is never kept for later.
GameStateCredits::EnemyCreditPairing::EnemyCreditPairing() : m_component(nullptr), m_enemies{} {}

// Makes one enemy that is the only member and the leader of its own group, with the group complete
// before InitBehaviour runs. The pairing keeps no pointer to the group. The enemy's position is
// set later, by the pairing's Update.
Enemy* GameStateCredits::EnemyCreditPairing::CreateEnemy()
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    Enemy* enemy = static_cast<Enemy*>(manager->Create(ENTITY_TYPE_ENEMY, &info, Vantle::AsciiString(GameStateCreditsLocal::kEnemyTemplate)));
    if (enemy == nullptr)
    {
        return nullptr;
    }
    // The group holds no waypoint of its own: the enemy stands where the pairing puts it.
    EnemyGroup* group = new EnemyGroup();
    group->AddMember(enemy);
    group->SetLeader(enemy);
    enemy->SetGroup(group);
    enemy->InitBehaviour();
    return enemy;
}

// Gives the pairing a page and new enemies, or frees it when the page is null. The slots are
// overwritten without a look at what they hold, so a page may only be given to a free pairing,
// whose slots Disable has emptied.
void GameStateCredits::EnemyCreditPairing::SetComponent(Vantle::ComponentVisual* page)
{
    m_component = page;
    if (page == nullptr)
    {
        Disable(true);
        return;
    }
    for (Enemy*& enemy : m_enemies)
    {
        // A slot may stay null when no enemy could be made; the other methods step over it.
        enemy = CreateEnemy();
        if (enemy == nullptr)
        {
            continue;
        }
        enemy->CreditsResurrect();
        EnemyProperties* properties = enemy->GetEnemyProperties();
        // Health is cut to a whole number, 12.7 becoming 12, and the maximum is set to the same
        // value so the enemy starts at full health. Without properties it is 1.
        float const health = properties != nullptr ? std::floor(properties->m_health) : 1.0f;
        enemy->SetHealth(health);
        enemy->SetMaxHealth(health);
    }
}

// Frees the pairing for another name and sends its remaining enemies off. Silent is false only
// when the name was beaten; it is true when the name left the band or could not be used.
void GameStateCredits::EnemyCreditPairing::Disable(bool silent)
{
    m_component = nullptr;
    for (Enemy*& enemy : m_enemies)
    {
        // A dead enemy is the pool's again: left as it is.
        if (enemy != nullptr && enemy->GetState() != Enemy::STATE_DEAD)
        {
            enemy->CreditsToDying(silent);
        }
        enemy = nullptr;
    }
}

// Checks in turn whether the name has left the band, has no enemies, has been beaten or has no
// text box, and releases it in each of these cases. Only a name that passes them all has its
// enemies moved to it.
void GameStateCredits::EnemyCreditPairing::Update(GameStateCredits const& state)
{
    if (m_component == nullptr)
    {
        return;
    }
    float bottom = 0.0f;
    float top = 0.0f;
    state.GetBand(bottom, top);
    float const y = state.WorldY(m_component);
    if (y > top || y < bottom)
    {
        Disable(true);
        return;
    }
    // A name the enemy pool gave no enemy has nothing to beat: it goes by, or the roll would
    // wait for it for good.
    if (std::all_of(m_enemies.begin(), m_enemies.end(), [](Enemy const* enemy) { return enemy == nullptr; }))
    {
        Disable(true);
        return;
    }
    // A shot that lands while the list scrolls kills an enemy unseen by this update, which may
    // find it dead already rather than dying.
    for (Enemy* enemy : m_enemies)
    {
        // One fallen enemy is enough to beat the name; Disable then sends the others off with it.
        if (enemy != nullptr && (enemy->GetState() == Enemy::STATE_DYING || enemy->GetState() == Enemy::STATE_DEAD))
        {
            // Has to come before Disable, which sets m_component to null.
            m_component->PlayAnimation(Vantle::AsciiString(GameStateCreditsLocal::kDie), true);
            Disable(false);
            return;
        }
    }
    Vantle::ComponentText* text = GameUIComponents::As<Vantle::ComponentText>(ShownText(m_component));
    Vantle::BakedStringBox* box = text != nullptr ? text->GetBakedStringBox() : nullptr;
    if (box == nullptr)
    {
        Disable(true);
        return;
    }
    Vantle::VantleRectangleT<int> const bounds = box->GetBounds();
    float const height = static_cast<float>(bounds.bottom - bounds.top);
    float const spread = kBandShare * static_cast<float>(bounds.right - bounds.left);
    // Half the text's height is added to the name's height: y = 100 with a text 40 high puts the
    // enemies at 120.
    float const at = y + height * 0.5f;
    // Two enemies stand at either side of world x = 0 and the third at it. A text 200 wide puts
    // the outer two at 200 times kBandShare from the middle.
    float const xs[kEnemiesPerPairing] = {-spread, spread, 0.0f};
    for (int i = 0; i < kEnemiesPerPairing; ++i)
    {
        // The place belongs to the slot, so a missing enemy leaves a gap and the others do not
        // close up.
        if (m_enemies[static_cast<size_t>(i)] != nullptr)
        {
            m_enemies[static_cast<size_t>(i)]->SetPos(_Vector2<float>(xs[i], at));
        }
    }
}
