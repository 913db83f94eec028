/*
 * Creates the shared link on first use, with no runner; callers get a reference and can change it.
 */
#include "site/SiteLink.h"
#include "base/CurlPost.h"
#include "base/SiteHost.h"

SiteLink& SiteLink::Get()
{
    static SiteLink link{SiteHost(), CurlPost::kMaxAnswer, CurlPost::kSilenceSeconds, {}};
    return link;
}
