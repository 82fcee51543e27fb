/*
 * Keeps parameters in a vector of raw pointers that this list deletes, in Clear and through it in
 * the destructor. Copy and Merge bring in parameters of another list only as clones made through
 * AddParam, so neither leaves one pointer in two lists.
 */
#include "services/analytics/AnalyticParameterList.h"

#include "services/analytics/IAnalyticParameter.h"

namespace Vantle
{

AnalyticParameterList::AnalyticParameterList() : m_parameters() {}

AnalyticParameterList::~AnalyticParameterList()
{
    Clear();
}

void AnalyticParameterList::Clear()
{
    for (IAnalyticParameter* parameter : m_parameters)
    {
        delete parameter;
    }
    m_parameters.clear();
}

void AnalyticParameterList::AddParam(IAnalyticParameter* parameter, bool copy)
{
    if (parameter == nullptr)
    {
        return;
    }
    m_parameters.push_back(copy ? parameter->Copy() : parameter);
}

void AnalyticParameterList::Copy(AnalyticParameterList& destination) const
{
    // Clearing the destination would delete the very parameters the loop below reads.
    if (&destination == this)
    {
        return;
    }
    destination.Clear();
    for (IAnalyticParameter* parameter : m_parameters)
    {
        destination.AddParam(parameter, true);
    }
}

void AnalyticParameterList::Merge(const AnalyticParameterList& other)
{
    if (&other == this)
    {
        return;
    }
    for (IAnalyticParameter* incoming : other.m_parameters)
    {
        IAnalyticParameter* match = nullptr;
        for (IAnalyticParameter* parameter : m_parameters)
        {
            if (parameter->GetKey().Equals(incoming->GetKey()))
            {
                match = parameter;
                // The first equal key wins. The search restarts for each incoming parameter, so a
                // second one with the same key finds the copy just appended.
                break;
            }
        }
        if (match != nullptr)
        {
            match->Merge(incoming);
        }
        else
        {
            AddParam(incoming, true);
        }
    }
}

} // namespace Vantle
