/*
 * Instantiates the property value template for nine built-in value types and defines one static
 * registration object per type, each given the address of that type's record. Enumerations get
 * their traits from their own tables and are not listed here.
 */
#include "properties/GamePropertyBaseType.h"

#include "properties/GamePropertyBuilder.h"

// Explicit instantiation compiles every member, used or not, so a value type lacking equality, a
// text form or a binary form fails to build here.
template class GamePropertyBaseType<int>;
template class GamePropertyBaseType<unsigned long long>;
template class GamePropertyBaseType<float>;
template class GamePropertyBaseType<bool>;
template class GamePropertyBaseType<Vantle::AsciiString>;
template class GamePropertyBaseType<_Vector2<float>>;
template class GamePropertyBaseType<_Vector3<float>>;
template class GamePropertyBaseType<_Vector4<float>>;
template class GamePropertyBaseType<Colour>;

// Nothing refers to these objects by name; they exist for what their constructors do during static
// initialisation, in the order written.
static GamePropertyBuilderRegisterT<GamePropertyBaseType<int>> registerGamePropertyInt(
    &GamePropertyBaseType<int>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<unsigned long long>> registerGamePropertyUInt64(
    &GamePropertyBaseType<unsigned long long>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<float>> registerGamePropertyFloat(
    &GamePropertyBaseType<float>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<bool>> registerGamePropertyBool(
    &GamePropertyBaseType<bool>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<Vantle::AsciiString>> registerGamePropertyString(
    &GamePropertyBaseType<Vantle::AsciiString>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<_Vector2<float>>> registerGamePropertyVector2(
    &GamePropertyBaseType<_Vector2<float>>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<_Vector3<float>>> registerGamePropertyVector3(
    &GamePropertyBaseType<_Vector3<float>>::TypeInfo);
static GamePropertyBuilderRegisterT<GamePropertyBaseType<_Vector4<float>>> registerGamePropertyVector4(
    &GamePropertyBaseType<_Vector4<float>>::TypeInfo);
// This type's zero is Colour::White, so a new colour property holds white as both value and
// default.
static GamePropertyBuilderRegisterT<GamePropertyBaseType<Colour>> registerGamePropertyColour(
    &GamePropertyBaseType<Colour>::TypeInfo);
