#include <gtest/gtest.h>

#include <vector>

#include "framework/vga.h"
#include "tests/torus/ramps.h"
#include "torus/palette.h"

namespace {

std::vector<vga_rgb> dac_copy()
{
    const vga_rgb* dac = vga_dac();
    return {dac, dac + 256};
}

bool same(const vga_rgb& a, const vga_rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Fills the whole colour table with one value, so that entries a write
// leaves alone can be told apart.
void fill_dac(uint8_t value)
{
    outp(vga_port_dac_write_index, 0);
    for (int k = 0; k < 768; ++k)
        outp(vga_port_dac_data, value);
}

TEST(ExpPalettes, TheFourRampsFillTheColourTableAsTheShowWritesThem)
{
    vga_reset();
    make_exp_palette1(0, 64);
    make_exp_palette2(64, 64);
    make_exp_palette3(128, 64);
    make_exp_palette4(192, 64);
    const vga_rgb* dac = vga_dac();
    EXPECT_TRUE(dac_holds_torus_ramps(dac));
    // A few entries spelled out, darkest and brightest of the first and last ramp.
    const struct {
        int index;
        vga_rgb want;
    } anchors[] = {{0, {0, 0, 1}},       {4, {1, 2, 1}},      {32, {8, 17, 7}},
                   {63, {15, 33, 59}},   {192, {1, 0, 0}},    {255, {59, 33, 15}}};
    for (const auto& a : anchors) {
        EXPECT_EQ(dac[a.index].r, a.want.r) << a.index;
        EXPECT_EQ(dac[a.index].g, a.want.g) << a.index;
        EXPECT_EQ(dac[a.index].b, a.want.b) << a.index;
    }
}

TEST(ExpPalettes, ARampOfAnyLengthSpansTheSameCurveFromItsStartIndex)
{
    using routine = void (*)(int, int);
    const routine routines[] = {make_exp_palette1, make_exp_palette2, make_exp_palette3, make_exp_palette4};
    for (int r = 1; r <= 4; ++r) {
        // 32 entries step twice as fast along the curve as 64 do.
        vga_reset();
        fill_dac(50);
        routines[r - 1](10, 32);
        const std::vector<vga_rgb> dac = dac_copy();
        for (int c = 0; c < 256; ++c) {
            const vga_rgb want = c >= 10 && c < 42 ? ramp_entry(r, 2 * (c - 10)) : vga_rgb{50, 50, 50};
            ASSERT_TRUE(same(dac[c], want)) << "routine " << r << " index " << c;
        }
        // No entries: only the start index is sent, and the next value
        // written lands there.
        for (int size : {0, -3}) {
            vga_reset();
            fill_dac(50);
            routines[r - 1](100, size);
            outp(vga_port_dac_data, 7);
            std::vector<vga_rgb> want(256, {50, 50, 50});
            want[100].r = 7;
            const std::vector<vga_rgb> got = dac_copy();
            for (int c = 0; c < 256; ++c)
                ASSERT_TRUE(same(got[c], want[c])) << "routine " << r << " size " << size << " index " << c;
        }
    }
}

TEST(FadePalette, WritesTheStoredEntriesScaledAndTruncated)
{
    std::vector<uint8_t> stored(768);
    for (int i = 0; i < 768; ++i)
        stored[i] = static_cast<uint8_t>((i * 7) % 64);
    const struct {
        uint8_t fcolor, tcolor;
        uint16_t speed, j;
    } cases[] = {
        {0, 255, 1000, 1},  // the show's fade: every component to 0
        {0, 255, 64, 64},   // full step: the stored palette itself
        {0, 255, 64, 0},    // step 0: black
        {10, 20, 3, 2},     // two thirds, truncated, a part of the table only
        {250, 255, 5, 4},   // up to the last index, where the loop must stop
        {7, 7, 2, 1},       // a single entry
    };
    for (const auto& c : cases) {
        vga_reset();
        fill_dac(50);
        set_fadepalette(c.fcolor, c.tcolor, c.speed, c.j, stored.data());
        const std::vector<vga_rgb> got = dac_copy();
        for (int k = 0; k < 256; ++k) {
            vga_rgb want = {50, 50, 50};
            if (k >= c.fcolor && k <= c.tcolor)
                want = {static_cast<uint8_t>(stored[3 * k] * c.j / c.speed),
                        static_cast<uint8_t>(stored[3 * k + 1] * c.j / c.speed),
                        static_cast<uint8_t>(stored[3 * k + 2] * c.j / c.speed)};
            ASSERT_TRUE(same(got[k], want)) << "fade " << int(c.fcolor) << "-" << int(c.tcolor) << " "
                                            << c.j << "/" << c.speed << " index " << k;
        }
    }
    // 63 * 2 / 3 = 42 and 1 * 2 / 3 = 0: the division truncates.
    stored[3 * 12] = 63;
    stored[3 * 12 + 1] = 1;
    set_fadepalette(12, 12, 3, 2, stored.data());
    EXPECT_EQ(vga_dac()[12].r, 42);
    EXPECT_EQ(vga_dac()[12].g, 0);
}

TEST(FadePalette, ALastIndexBelowTheFirstWritesOnlyTheStartIndex)
{
    std::vector<uint8_t> stored(768, 40);
    vga_reset();
    fill_dac(50);
    set_fadepalette(200, 100, 1, 1, stored.data());
    outp(vga_port_dac_data, 7);
    const std::vector<vga_rgb> got = dac_copy();
    for (int k = 0; k < 256; ++k)
        ASSERT_TRUE(same(got[k], k == 200 ? vga_rgb{7, 50, 50} : vga_rgb{50, 50, 50})) << k;
}

} // namespace
