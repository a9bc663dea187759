// Powers and tangents that reach files, packets and pictures: the correctly
// rounded values, which both builds give.
#include "PortableMath.h"

#include <gtest/gtest.h>

namespace {

struct PowCase {
    double base;
    double exponent;
    double power;
};

TEST(PortableMath, PowersAreCorrectlyRounded)
{
    // Cubes of channel fractions: the 64-bit runtime's own pow is one unit
    // in the last place off for these bases.
    const PowCase cases[] = {
        { 5 / 255.0, 3.0, 7.538578676376356e-06 },
        { 10 / 255.0, 3.0, 6.0308629411010845e-05 },
        { 19 / 255.0, 3.0, 0.0004136568891301234 },
        { 20 / 255.0, 3.0, 0.00048246903528808676 },
        { 21 / 255.0, 3.0, 0.0005585182169753714 },
        { 0.5, 2.2, 0.217637640824031 },
        { 128 / 255.0, 2.2, 0.2195197180748679 },
        { 0.73, 1 / 2.2, 0.8667104388388993 },
        { 2.0, 10.0, 1024.0 },
        { 0.0, 2.2, 0.0 },
        { 1.0, 0.45, 1.0 },
    };
    for (const PowCase& c : cases)
        EXPECT_EQ(PortablePow(c.base, c.exponent), c.power) << c.base << " ^ " << c.exponent;
}

TEST(PortableMath, TangentsAreCorrectlyRounded)
{
    const std::pair<double, double> cases[] = {
        { 0.5, 0.5463024898437905 },
        { 1.0, 1.5574077246549023 },
        { -1.2, -2.5721516221263188 },
        { 0.7853981633974483, 0.9999999999999999 }, // the double nearest pi / 4
        { 1.5, 14.101419947171719 },
        { 0.0, 0.0 },
    };
    for (const auto& [radians, tangent] : cases)
        EXPECT_EQ(PortableTan(radians), tangent) << radians;
}

} // namespace
