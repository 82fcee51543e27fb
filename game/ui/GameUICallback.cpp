#include "GameUICallback.h"

GameUICallback::GameUICallback(char const* name, u32 minParams, u32 maxParams)
    : m_name(name), m_minParams(minParams), m_maxParams(maxParams)
{
}

bool GameUICallback::HasParamCount(std::vector<Parameter> const& parameters) const
{
    return parameters.size() >= m_minParams && parameters.size() <= m_maxParams;
}

Vantle::AsciiString const* GameUICallback::ParamTypes(int& count) const
{
    count = 0;
    return nullptr;
}
