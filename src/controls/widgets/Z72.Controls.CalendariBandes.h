#pragma once
#include "Z72.Util.System.h"

#include <functional>

class QPainter;
class QRect;
class tZ72Calendari;

// The band of one half (upper or lower) of a calendar day cell: where a band stands on that
// day (none, starts, runs through, ends, one day alone), plain, hatched or outlined.
enum TZ61TipusTramat {
    tZ19ttCale_Cap,
    tZ19ttCale_Inici,
    tZ19ttCale_Segueix,
    tZ19ttCale_Fi,
    tZ19ttCale_1EleSol,
    tZ19ttCale_Inici_Ratllat,
    tZ19ttCale_Segueix_Ratllat,
    tZ19ttCale_Fi_Ratllat,
    tZ19ttCale_1EleSol_Ratllat,
    tZ19ttCale_Inici_Voltant,
    tZ19ttCale_Segueix_Voltant,
    tZ19ttCale_Fi_Voltant,
    tZ19ttCale_1EleSol_Voltant,
};

// The owner's answer for one day (ParIndex: the day of the month, 1-31): the types and colours
// of the upper and lower bands. They come in as "no band" in the grid's background colour.
using TObteColorFonsEvent =
    std::function<void(tZ72Calendari* Sender, int ParIndex, TZ61TipusTramat& TipusTramatSup,
                       TZ61TipusTramat& TipusTramatInf, TColor& ColorFonsSup, TColor& ColorFonsInf)>;

// The two bands of one day cell.
struct tZ61TramatDia {
    TZ61TipusTramat Sup = tZ19ttCale_Cap;
    TZ61TipusTramat Inf = tZ19ttCale_Cap;
    TColor ColorSup = 0;
    TColor ColorInf = 0;
    bool operator==(const tZ61TramatDia&) const = default;
};

// What deciding a cell's bands needs of the calendar. Cells are the grid indexes 1..42; the
// month's day d sits in cell MonthBegin + d - 1.
struct tZ61EstatTramat {
    int CurrentDateIndex = 0;
    int IndexMouseMove = 0;
    bool MouseIsDown = false;
    bool Printing = false;
    int MonthBegin = 1;
    int DaysInMonth = 0;
    // The answer for a day of the month: the silver band of a blocked day, else the owner's.
    std::function<tZ61TramatDia(int dia)> Resposta;
};

// The bands of grid cell index (a day cell): the owner's answer, joined with the range being
// dragged and its neighbours while a press is in progress.
tZ61TramatDia ObteTramat(const tZ61EstatTramat& estat, int index);

// Paints the two bands of a cell with rectangle (left, top, right, bottom; right and bottom
// excluded) over the grid background fons.
void DibuixaTramat(QPainter& canvas, int L, int T, int R, int Bt, const tZ61TramatDia& tramat, TColor fons);

// The 8 x 8 hatch of hatched bands: one background pixel per row, one column further each row.
bool PixelFonsTrama(int x, int y);
