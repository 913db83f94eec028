#pragma once

#ifndef NG_SITE_HOST
#define NG_SITE_HOST "setchatik.ru"
#endif

// The newspaper's site: one host, chosen when the program is built.
inline const char* SiteHost()
{
    return NG_SITE_HOST;
}
