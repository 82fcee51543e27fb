/*
 * Declares plain, geofence and timed location requests that report through one delegate type. The
 * bodies here are empty or answer false, so a service that overrides nothing takes a request and
 * never calls its delegate.
 */
#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

/// "ILocationService": no operation is fanned out.
class ILocationServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        // Built on the first call and kept until the program ends, so the reference handed out
        // outlives the call.
        static const AsciiString s_name("ILocationService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class ILocationService : public ILocationServiceAggregate
{
public:
    /// (latitude, longitude, altitude, horizontal accuracy, age of the fix in seconds).
    typedef Delegate5<void, double, double, double, double, unsigned long long> LocationDelegate;

    virtual void StartLocationRequest(const char*, const LocationDelegate&, bool) {}
    virtual void StartGeoFenceRequest(const char*, const LocationDelegate&, bool, double) {}
    virtual void StartTimedLocationRequest(const char*, i32, i32, const LocationDelegate&, bool, double) {}
    virtual void StopLocationRequest(const char*) {}
    virtual bool HasLocationRequests() const { return false; }
};

} // namespace Vantle
