#pragma once

struct evp_md_ctx_st;
struct evp_md_st;

namespace Vantle
{
namespace Security
{

// An incremental digest over an OpenSSL algorithm: Begin, any number of HashData, End.
class EvpDigest
{
public:
    EvpDigest();
    ~EvpDigest();
    EvpDigest(const EvpDigest&) = delete;
    EvpDigest& operator=(const EvpDigest&) = delete;

    // Starts a new digest with the algorithm; a digest still in progress is discarded.
    void Begin(evp_md_st const* algorithm);
    void HashData(void const* data, unsigned int length);
    // Writes the digest (as long as the algorithm's) and ends it; does nothing without a Begin.
    void End(unsigned char* digest);

private:
    // Exists only between Begin and End.
    evp_md_ctx_st* m_context;
};

} // namespace Security
} // namespace Vantle
