/*
 * Passes the component's start on to the shared advertising service.
 */
#include "app/Lancement.h"

#include "engine/app/Ads.h"

namespace ft
{
void Lancement::OnStart() { Ads::Shared(engine()).Initialise(); }
} // namespace ft
