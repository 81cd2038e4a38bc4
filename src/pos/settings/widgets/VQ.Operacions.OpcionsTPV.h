#pragma once
#include "Z72.Operacions.MantenimentDadesInicials.h"
#include "Z72.Operacions.UsuarisTextos.h"

class tZ72CheckBox;
class tZ72Edit;
class tZ72Label;
class tZ72Marc;
class tZ72RadioGroup;

// Operation code of the company's point-of-sale options (access right, caption and help).
inline constexpr int OperacioOpcionsTPV = 50007;

// The company's point-of-sale options ("Opciones y Parámetros T.P.V."): how tickets are invoiced,
// the series and counter of simplified invoices, the questions of the sale windows, what the
// ticket prints, the customer display's texts and the link to the hotel program. The settings
// row of the company is edited; the hotel link is kept per user.
class TVQTPCOF : public tZ72DatosInicialesMFF {
    Q_OBJECT
public:
    TVQTPCOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72RadioGroup* RBFacturacioIG = nullptr;
    tZ72Edit* SerieFactura = nullptr;
    tZ72Edit* NumeroTicket = nullptr;
    tZ72Label* LabelNumeroTicket = nullptr;
    QList<tZ72CheckBox*> Preguntes;  // the check boxes of the first frame, in order
    tZ72CheckBox* EnviarCocinaBodega = nullptr;
    tZ72CheckBox* PreguntaVendaTaulell = nullptr;
    tZ72Edit* ComentariTicket = nullptr;
    tZ72Edit* DisplayPrimeraLinea = nullptr;
    tZ72Edit* DisplaySegonaLinea = nullptr;
    tZ72Edit* NEmpHotel = nullptr;
    tZ72Edit* NEmpHotelMuskelo = nullptr;
    tZ72Edit* CarpetaHotelMuskelo = nullptr;
    tZ72Edit* PreuVenda = nullptr;
    tZ72Edit* Departament = nullptr;
    tZ72Edit* DescHotel = nullptr;

    bool fHiHaTickets = false;
    // Set once editing ended with the row saved: the shell opens the company again.
    bool fDadesModificades = false;

    // A change of the invoicing radio group: refused (and put back) while tickets are pending.
    void RBFacturacioIGClick();
    void NotificacioLecturaRegistre() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void BotoFINClick() override;
    int GravaModificacions(bool parPregunta, bool parForcat) override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;

private:
    void GravaEnllacHotel();
    QString fFacturacioCarregada;
    QString fNumeroTicketCarregat;
    QString fHotelCarregat;
    tZ72TextosFinestra fTextos;
    bool fCanviantFacturacio = false;
};

// Opens the window modally; "DatosModificados" becomes "S" in the options when it saved.
void MostraOpcionsTPV(tZ72Opcions& parOpcions);
