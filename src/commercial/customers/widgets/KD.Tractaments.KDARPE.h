#pragma once
#include "KD.Clients.Regles.h"
#include "KD.Tractaments.KDARPE.Dades.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Finestres.TractamentEspecial.h"

class QLabel;
class QWidget;
class tZ72StringGrid;

// One row of special prices on the clipboard: the six cells as shown.
class TDadesClipBoardKDAPELin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColClau MEMBER ColClau)
    Q_PROPERTY(QString ColArtSec MEMBER ColArtSec)
    Q_PROPERTY(QString ColDescripcio MEMBER ColDescripcio)
    Q_PROPERTY(QString ColReferencia MEMBER ColReferencia)
    Q_PROPERTY(QString ColPreuUnitari MEMBER ColPreuUnitari)
    Q_PROPERTY(QString ColDto MEMBER ColDto)
public:
    Q_INVOKABLE explicit TDadesClipBoardKDAPELin(QObject* parent = nullptr) : QObject(parent) {}
    QString ColClau, ColArtSec, ColDescripcio, ColReferencia, ColPreuUnitari, ColDto;
};

// The special prices copied from a party: one line object per row.
class TDadesClipBoardKDAPE : public tZ72DadesClipboard {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDadesClipBoardKDAPE(QObject* parent = nullptr) : tZ72DadesClipboard(parent) {}
};

// Where the focus of the special prices window is: the grid's columns, then the buttons.
enum tKDARPEPosicio {
    poARPE_Clau,
    poARPE_ArtSec,
    poARPE_Descripcio,
    poARPE_Referencia,
    poARPE_PreuUnitari,
    poARPE_Descompte,
    poARPE_Botons,
};

// The special prices of one customer, of the customer's group, or of one supplier. Options in:
// "Tipus" ("C" customer, "P" supplier), "NumeroClient"/"NumeroProveidor", "NomClient"/
// "NomProveidor", "Grup" (customers), "HiHaPreusEspecials" and "Error_Repeticion" (the text
// id of a repeated row). Start enters the grid, end saves and returns to the buttons (or, from
// the buttons, prints the party's list), confirm closes; "HiHaPreusEspecials" goes out with
// what is stored.
class TKDARPE : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDARPE(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QWidget* NumeroNomCliPro = nullptr;
    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    tZ72StringGrid* Reixa = nullptr;

    tKDARPEPosicio Posicio() const { return fPosicio; }
    bool ModusGrup() const { return fModusGrup; }
    // The party whose rows are shown now.
    tKDPartPreusEspecials Part() const;
    // The grid's rows.
    QList<tKDFilaPreuEspecial> Files() const;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

    void Boto2LinAClick();
    void BotoINSClick();
    void BotoSUPClick();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    void BotoF3Click();

    // Loads the party's rows; true when read.
    bool CarregaPreusEspecials();
    // Saves the grid's rows; true when saved. Messages say why not.
    bool GravaPreusEspecials();
    void CopiaAlPortapapers();
    void EnganxaDelPortapapers();
    void SetModusGrup(bool parValor);

protected:
    void FormCreate() override;
    void CarregaIdioma() override;

private:
    void SetPosicio(tKDARPEPosicio parPosicio);
    tZ72GridPropietatsCelda ReixaObtePropietatsCelda(int parCol, int parRow);
    bool ReixaValidaCell(int parCol, int parRow, QString& parText, bool parMissatges);
    bool ReixaValidaLinea(int parRow, bool parMissatges);
    void PosaFiles(const QList<tKDFilaPreuEspecial>& parFiles);
    bool PotPegar();
    void ActualitzaTitol();
    void ActualitzaResultat();
    int Missatge(int parText, int parTipus, int parBotons, const QString& parArgument = QString());

    tKDARPEPosicio fPosicio = poARPE_Botons;
    bool fModusGrup = false;
    bool fCopyAPegar = false;
    bool fOmplint = false;
    tKDARPETipusPreusEspecialsCLIPRO fHiHaPreusEspecialsGrup = tePreuCap;
    QString fTipus;
    int fNumero = 0;
    QString fNom;
    QString fGrup;
    int fErrorRepeticio = TextErrorRepeticioClient;
    int fTag = TextTitolClients;
    int fColor = ColorMarcsClients;
};

// Registers the clipboard classes of the special prices (once).
void RegistraClassesPortapapersKDAPE();
