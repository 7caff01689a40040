#include "app/RegisterTypes.h"

#include "app/FPSlimit.h"
#include "app/Lancement.h"
#include "app/Showinter.h"
#include "app/TouchKeyButton.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAppTypes(TypeRegistry& registry)
{
    registry.Add<Lancement>("Lancement");
    registry.Add<Showinter>("Showinter");
    registry.Add<FPSlimit>("FPSlimit");
    registry.Add<TouchKeyButton>("TouchKeyButton");
}
} // namespace ft
