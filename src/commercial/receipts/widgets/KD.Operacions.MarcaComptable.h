#pragma once
#include <QString>

#include <functional>

class TZ72FinestraAmbBotonsF;
class tZ72Boto2Lin;

// The accounting-mark button ("Boto2LinE") shared by the receipts and payments windows: a
// two-line button right of the fourth one, in the room the function keys leave before the
// insert key. Each window decides when it shows, is enabled and which caption it carries.

// Creates the button on the window and calls parClick when it is pressed.
tZ72Boto2Lin* CreaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra, std::function<void()> parClick);
// The window's button, null before it is created.
tZ72Boto2Lin* BotoMarcaComptable(const TZ72FinestraAmbBotonsF* parFinestra);
// Places the button for the window's present size (after a resize).
void ColocaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra);
// Shows the button's state; the caption's text id stays in its "CaptionId" property.
void PosaBotoMarcaComptable(TZ72FinestraAmbBotonsF* parFinestra, bool parVisible, bool parActiu, int parCaption,
                            const QString& parText);
// The mark a press leaves on a row: "1" where it reads "0", else "0".
QString MarcaComptableCanviada(const QString& parMarca);
