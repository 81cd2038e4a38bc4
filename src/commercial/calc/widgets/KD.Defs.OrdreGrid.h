#pragma once

class tZ72DBGrid;

// The sort toggle of a data grid's focused column: ascending, descending, no sort, again.
void CommutaOrdreColumnaActiva(tZ72DBGrid* parGrid);
