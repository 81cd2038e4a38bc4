#pragma once
#include "Z72.Finestres.MantenimentR.h"

// Operation code of the postal-codes window (access rights, caption and help).
inline constexpr int OperacioCodisPostals = 9475;

// Maintenance of the postal codes shared by every company and program: the table CODPOST of
// the texts-and-attachments database, one town per postal code and town.
class TZ72ManCodPostF : public TZ72MANTRF {
    Q_OBJECT
public:
    TZ72ManCodPostF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
};

// The open postal-codes window, null when closed.
extern TZ72ManCodPostF* ManCodPostF;

// Opens the postal-codes window inside the main window, or brings the open one forward.
void MostraManCodPost();
