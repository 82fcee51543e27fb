#pragma once

#include <cstddef>
#include <vector>

namespace Vantle
{

class IAnalyticParameter;

/// The parameters of one analytics event, owned, in insertion order.
class AnalyticParameterList
{
public:
    typedef std::vector<IAnalyticParameter*> ParameterVector;

    AnalyticParameterList();
    virtual ~AnalyticParameterList();
    AnalyticParameterList(const AnalyticParameterList&) = delete;
    AnalyticParameterList& operator=(const AnalyticParameterList&) = delete;

    /// Appends a copy of the parameter (copy set) or the parameter itself, taking it over; null
    /// is ignored.
    void AddParam(IAnalyticParameter* parameter, bool copy);
    /// Replaces the destination's parameters by copies of this list's.
    void Copy(AnalyticParameterList& destination) const;
    /// Merges each of the other's parameters into the one with an equal key here, or appends a
    /// copy of it.
    void Merge(const AnalyticParameterList& other);

    ParameterVector::const_iterator GetBeginConstIterator() const { return m_parameters.begin(); }
    ParameterVector::const_iterator GetEndConstIterator() const { return m_parameters.end(); }
    size_t GetCount() const { return m_parameters.size(); }

private:
    void Clear();

    ParameterVector m_parameters;
};

} // namespace Vantle
