/*
 * Checks that a vector image view acts as a texture source whose pixels are produced when it is
 * locked. Each lock rasterises the shared image at the view's current size, and SetView changes
 * that size and notifies the format listeners, after which the next lock returns data of the new
 * size.
 */
#include "core/base/Delegate.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/VectorImageTestSupport.h"
#include "text/vectorimage/VectorImageView.h"

#include <gtest/gtest.h>

namespace VectorImageViewTestLocal
{
using Vantle::SmartPtr;
using Vantle::TextureSource;
using Vantle::VectorImageSource;
using Vantle::VectorImageView;

// Counts notifications; the delegate holds its address.
class FormatCounter
{
public:
    void Changed() { ++count; }
    int count = 0;
};

SmartPtr<Vantle::AGGImageSource> RedSquare()
{
    SmartPtr<Vantle::AGGImageSource> source(new Vantle::AGGImageSource);
    source->Init(VectorImageTest::ParseSvgText("<svg><rect width='4' height='4' fill='red'/></svg>").release(), true);
    return source;
}

TEST(VectorImageViewTest, EachLockRasterisesTheCurrentView)
{
    VectorImageSource::View view;
    view.width = 8;
    view.height = 4;
    SmartPtr<VectorImageView> image(new VectorImageView(RedSquare(), view));
    EXPECT_STREQ(image->Debug_ToString()._GetPtr(), "Vector image");
    FormatCounter counter;
    image->GetFormatChangedListeners().Add(Vantle::MakeDelegate(&counter, &FormatCounter::Changed));

    TextureSource::Data const* first = image->LockLayers();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->info.width, 8);
    EXPECT_EQ(first->info.height, 4);
    image->UnlockLayers(first);

    view.width = 3;
    view.height = 5;
    image->SetView(view);
    // The total is still one, so the earlier lock sent no notification.
    EXPECT_EQ(counter.count, 1);
    TextureSource::AutoLock lock{SmartPtr<TextureSource>(image)};
    ASSERT_NE(lock.GetData(), nullptr);
    EXPECT_EQ(lock.GetData()->info.width, 3);
    EXPECT_EQ(lock.GetData()->info.height, 5);
    unsigned size = 0;
    // Byte 2 of a texel is red.
    EXPECT_EQ(lock.GetData()->GetLayer(0, 0, size)[2], 255);
    // The counter is destroyed before the image, so its delegate must be removed first.
    image->GetFormatChangedListeners().Remove(Vantle::MakeDelegate(&counter, &FormatCounter::Changed));
}

} // namespace VectorImageViewTestLocal
