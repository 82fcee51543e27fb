#pragma once

/// A colour of the editor's views: red, green, blue and alpha from 0 to 1, with the HSV
/// conversion the colour picker works in.
struct PickerColour
{
    PickerColour() : red(1.0), green(1.0), blue(1.0), alpha(1.0) {}
    PickerColour(double r, double g, double b, double a) : red(r), green(g), blue(b), alpha(a) {}

    /// The colour of hue, saturation and brightness (each 0 to 1) with the alpha.
    static PickerColour FromHSB(double hue, double saturation, double brightness, double alpha);
    /// Standard RGB to HSV: hue in degrees, saturation and value from 0 to 1.
    static void HSVfromRGB(double red, double green, double blue, double& hue, double& saturation, double& value);

    /// Hue from 0 to 1 (degrees divided by 360).
    double Hue() const;
    double Saturation() const;
    double Brightness() const;
    double Value() const { return Brightness(); }

    bool operator==(PickerColour const& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }

    double red;
    double green;
    double blue;
    double alpha;
};
