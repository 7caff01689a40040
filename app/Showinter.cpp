/*
 * On start, asks the shared ads service for an interstitial, then logs it.
 */
#include "app/Showinter.h"

#include "engine/app/Ads.h"
#include "engine/core/Log.h"

namespace ft
{
void Showinter::OnStart()
{
    Ads::Shared(engine()).ShowInterstitial(nullptr);
    Log::Info("show inter");
}
} // namespace ft
