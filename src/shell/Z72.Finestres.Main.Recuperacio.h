#pragma once
#include <functional>

// Accesorios > "Recuperación Copia de Seguridad" (1042) of the main menu: set by the restore
// windows; the item is available once it is set.
extern std::function<void()> OnMostraRecuperacioCopiaSeguretat;
