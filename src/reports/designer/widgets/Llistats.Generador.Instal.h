#pragma once
// Program start: report runs to the design destination open the designer; its "..." buttons open the
// program's expression builder and its preview button the program's preview window.
void InstallaGeneradorLlistats();
