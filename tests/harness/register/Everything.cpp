/*
 * Gives harness tests the same registered types as the application.
 */
#include "app/RegisterAll.h"

namespace ft
{
void RegisterHarnessTypes() { RegisterAllTypes(); }
} // namespace ft
