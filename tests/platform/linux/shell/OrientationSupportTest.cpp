/*
 * Checks how the supported screen orientations are worked out by asking listeners. A listener gets
 * an orientation and a flag it may change or leave alone, and the final flags form a bit mask. The
 * listener list belongs to the process-wide AppEvents instance, so the fixture remembers what each
 * test adds and takes it off again afterwards; otherwise one test's listeners would answer in the
 * next.
 */
#include "core/runtime/AppEvents.h"
#include "platform/linux/shell/OrientationSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace OrientationSupportTestLocal
{
std::vector<Vantle::Orientation> s_asked;

// Leaves the flag untouched, so recording does not alter the answer.
void RecordQuestion(Vantle::Orientation orientation, bool&)
{
    s_asked.push_back(orientation);
}

void RefuseAll(Vantle::Orientation, bool& allowed)
{
    allowed = false;
}

// Says nothing about the other orientations, which therefore keep their defaults.
void AllowPortrait(Vantle::Orientation orientation, bool& allowed)
{
    if (orientation == Vantle::ORIENTATION_PORTRAIT)
    {
        allowed = true;
    }
}
} // namespace OrientationSupportTestLocal
} // namespace

class OrientationSupportTest : public ::testing::Test
{
protected:
    typedef Vantle::AppEvents::OrientationSupportedList::DelegateType Listener;

    void Listen(void (*function)(Vantle::Orientation, bool&))
    {
        // The delegate is kept because removal needs one equal to the one added.
        m_listeners.push_back(Listener(function));
        Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Add(m_listeners.back());
    }

    void TearDown() override
    {
        for (const Listener& listener : m_listeners)
        {
            Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Remove(listener);
        }
        OrientationSupportTestLocal::s_asked.clear();
    }

    std::vector<Listener> m_listeners;
};

TEST_F(OrientationSupportTest, WithoutListenersBothLandscapesAreSupported)
{
    // 24 is 8 for landscape right plus 16 for landscape left.
    EXPECT_EQ(24u, Vantle::GetSupportedOrientations());
    EXPECT_TRUE(Vantle::AreAnyOrientationsSupported());
    for (int interface = 1; interface <= 4; ++interface)
    {
        // The single query says yes to the portraits too, although the mask above lacks their
        // bits: without listeners the two functions answer differently.
        EXPECT_TRUE(Vantle::IsOrientationSupported(Vantle::EngineOrientationOf(interface))) << interface;
    }
}

TEST_F(OrientationSupportTest, ListenersAreAskedLandscapesFirst)
{
    Listen(&OrientationSupportTestLocal::RecordQuestion);
    // Called only for the questions it asks; the mask itself does not matter here.
    Vantle::GetSupportedOrientations();
    const std::vector<Vantle::Orientation> expected = {Vantle::ORIENTATION_LANDSCAPE_LEFT,
                                                       Vantle::ORIENTATION_LANDSCAPE_RIGHT, Vantle::ORIENTATION_PORTRAIT,
                                                       Vantle::ORIENTATION_PORTRAIT_UPSIDE_DOWN};
    EXPECT_EQ(expected, OrientationSupportTestLocal::s_asked);
}

TEST_F(OrientationSupportTest, ListenersDecideTheMask)
{
    Listen(&OrientationSupportTestLocal::AllowPortrait);
    // The landscapes' default bits stay and portrait adds 2, giving 26.
    EXPECT_EQ(24u | 2u, Vantle::GetSupportedOrientations());
    // Added second, this listener overrules the portrait allowed by the first, so the mask drops
    // to 0.
    Listen(&OrientationSupportTestLocal::RefuseAll);
    EXPECT_EQ(0u, Vantle::GetSupportedOrientations());
    EXPECT_FALSE(Vantle::AreAnyOrientationsSupported());
}

TEST_F(OrientationSupportTest, InterfaceOrientationsMapToEngineOrientationsAndMaskBits)
{
    struct Mapping
    {
        int m_interface;
        Vantle::Orientation m_engine;
        unsigned int m_mask;
    };
    // Within 1 to 4 the mask bit is 1 shifted left by the interface number, so 3 gives 8. Numbers
    // outside that range, here 0 and 7, fall back to landscape left.
    const Mapping kMappings[] = {
        {1, Vantle::ORIENTATION_PORTRAIT, 2},
        {2, Vantle::ORIENTATION_PORTRAIT_UPSIDE_DOWN, 4},
        {3, Vantle::ORIENTATION_LANDSCAPE_RIGHT, 8},
        {4, Vantle::ORIENTATION_LANDSCAPE_LEFT, 16},
        {0, Vantle::ORIENTATION_LANDSCAPE_LEFT, 16},
        {7, Vantle::ORIENTATION_LANDSCAPE_LEFT, 16},
    };
    for (const Mapping& mapping : kMappings)
    {
        EXPECT_EQ(mapping.m_engine, Vantle::EngineOrientationOf(mapping.m_interface)) << mapping.m_interface;
        // The bit is taken from the engine orientation, which is why interface 0 yields 16.
        EXPECT_EQ(mapping.m_mask, Vantle::OrientationMaskBitOf(mapping.m_engine)) << mapping.m_interface;
    }
}
