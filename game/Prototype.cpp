#include "Prototype.h"

namespace
{
namespace PrototypeLocal
{
// Hands the factory to the engine when the program starts: the engine sits below the game and
// cannot name it.
struct FactoryRegistration
{
    FactoryRegistration() { Vantle::VantleGame::SetInstanceFactory(&ReturnsAnInstanceOfThisVantleGame); }
};
const FactoryRegistration s_factoryRegistration;
} // namespace PrototypeLocal
} // namespace

Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame()
{
    return new Prototype();
}
