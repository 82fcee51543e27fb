#pragma once

namespace Vantle
{

/// The kind of on-screen keyboard a text field asks for.
enum KeyboardType : int
{
    KEYBOARDTYPE_DEFAULT = 0,
    KEYBOARDTYPE_NUMBERPAD = 1,
    KEYBOARDTYPE_EMAILADDRESS = 2,
    KEYBOARDTYPE_URL = 3,
};

} // namespace Vantle
