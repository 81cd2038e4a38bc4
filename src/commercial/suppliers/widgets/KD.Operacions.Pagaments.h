#pragma once
#include "KD.Operacions.Pagaments.Linies.h"
#include "KD.Operacions.Pagaments_B.h"
#include "KD.Tercers.MarcRebuts.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Finestres.FillaMDI.h"

#include <QDate>

#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class tZ72DBGrid;
struct tKDImpressioXecs;
enum class tKDModeImpressioXecs;

// Where the cursor stands in the payments window.
enum class tKDPAMPPosicio { Codi, Serie, Recepcio, Factura, Dates, Import, Reixa, Botons };
enum class tKDPAMPEstat { Buit, Alta, Modificant, Mostra };

// "Gestión de Pagos": the receipts of one purchase invoice, or the advances of one supplier,
// found by supplier, series and reception number or by the supplier's invoice number, paid,
// split, rounded off or settled with advances, and saved with their effect on the invoice and
// the supplier's balance; a second page lists the unpaid receipts of every supplier by
// remittance. The window paints; the rules are tKDPAMP_B's and the row rules'.
class TKDPAMP : public tZ72FillaMDIF, public kdtercers::tKDMarcRebuts {
    Q_OBJECT
public:
    TKDPAMP(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDPAMP() override;

    QLineEdit* NomProveidor = nullptr;
    QLineEdit* NumeroRecepcio = nullptr;
    QLineEdit* DataRecepcio = nullptr;
    // The payment term as the user reads it, beside its code.
    QLineEdit* DescripcioFPagam = nullptr;
    QLabel* SumaImport = nullptr;
    QLabel* SumaPagat = nullptr;
    QLabel* SumaPendent = nullptr;

    // The entry of other windows: the receipts of a purchase invoice, or with series "*" the
    // supplier's advances.
    static void KDPAMostraPagaments(const QString& parSerie, int parRecepcio, const QDate& parDataRecepcio,
                                    int parProveidor, bool parCalTornarAAltreManteniment = false);

    bool PosicionarRebut(const QString& parSerie, const QString& parNumeroRecepcio, const QDate& parData);
    bool CarregaAnticips(const QString& parProveidor);

    // Header keys.
    void CodiEnter();
    bool SerieEnter();
    void RecepcioEnter();
    void FacturaEnter();
    bool DataEnter(QLineEdit* parData);
    void ImportEnter();
    // Bar buttons.
    void BotoFINClick();
    void BotoINIClick();
    void BotoINTClick();
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    void BotoSUPClick();
    void BotoINSClick();
    void BotoF2Click();
    void BotoF3Click();
    void BotoF4Click();
    // The receipts shown, as the cheque and note printing takes them.
    tKDImpressioXecs XecsMostrats() const;
    // Set, it takes the cheque and note printing in place of the report window.
    std::function<void(const tKDImpressioXecs&, tKDModeImpressioXecs)> OnImprimeixXecs;
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    // Marks the current receipt as passed to the accounts, or clears the mark.
    void Boto2LinEClick();
    void RefrescaRemeses();

    // Saves the receipts shown; false (the grid as the user left it, still in edit) on failure.
    bool GravaRebuts();

    tKDPAMP_B& BackEnd() { return fB; }
    const tKDPAMPReixa& Files() const { return fReixa; }
    const tKDPAMPReferencies& Referencies() const { return fRefs; }
    tKDPAMPTipusVista Vista() const { return fVista; }
    tKDPAMPEstat EstatPagaments() const { return fEstatP; }
    bool RebutsActualitzables() const { return fRebutsActualitzables; }
    void VesACella(int parFila, int parCol);
    // What the user typed into a cell, checked as the cell's check does; false when refused.
    bool EscriuCella(int parFila, int parCol, const QString& parText);
    // The caption text id the button shows now (0: disabled or hidden).
    int CaptionBoto(const QString& parNom) const;

    void ObraTaules() override;
    void CarregaIdioma() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void PosaTotEnBlanc() override;
    // Enter in the grid writes the cell and moves on to the next one that can be typed in.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct tBoto {
        bool Visible = true, Actiu = false;
        int Caption = 0;
    };
    tBoto Boto(const QString& parNom) const;
    void ImprimeixXecs(tKDModeImpressioXecs parMode);
    tKDPAMPCapcalera Capcalera() const;
    void PosaCapcalera(const tKDPAMPCapcalera& parCap);
    tKDPAMPContextLinies Context() const;
    void Pinta();
    void CalculaTotals();
    void PosaEstat(tKDPAMPEstat parEstat);
    void PosaPosicio(tKDPAMPPosicio parPosicio);
    void CarregaRebut();
    void Mou(tKDPAMPMoviment parMoviment);
    void ComencaAlta();
    void ReixaCellChanged(int parFila, int parCol);
    void ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior);
    bool AvancaCella(QLineEdit* parEditor);
    void AjustaColumnes();
    bool PotModificar() const;
    bool AccesTotal() const;
    int Missatge(int parId, const QString& parArg = QString(), int parBotons = 0, int parTitol = 175);
    void OmpleProveidor(const QVariantMap& parProveidor);
    // The search of suppliers: the number chosen, empty when none.
    QString BuscaProveidor();
    void CanviPagina(int parPagina);
    void PreparaGridRemeses();
    void AnotaClauRemesa();
    Money SaldoAnticips() const;
    int FilaSenseCobrar() const;

    tKDPAMP_B fB;
    tKDPAMPReixa fReixa;
    tKDPAMPReferencies fRefs;
    tKDPAMPTipusVista fVista = tKDPAMPTipusVista::tvNormal;
    tKDPAMPEstat fEstatP = tKDPAMPEstat::Buit;
    tKDPAMPPosicio fPosicioP = tKDPAMPPosicio::Codi;
    bool fRebutsActualitzables = false;
    bool fPintant = false;
    bool fArrodoniment = false;
    bool fDataValida = false;
    bool fPolsatBotoINI = false;
    bool fCanviantPosicio = false;
    bool fPrimerRegistreFlag = false, fUltimRegistreFlag = false;
    QString fIBAN, fBIC;
    QString fSCridatDesdeAltraManteniment;
    bool fCalTornarAAltreManteniment = false;
    QStringList fMatriuClaus;
    int fPaginaAnterior = 0;
};

// Receipts copied between invoices: one line object per row, the cells as shown.
class TDadesClipBoardKDRECLin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColPAMPRebut MEMBER ColPAMPRebut)
    Q_PROPERTY(QString ColPAMPDataVenciment MEMBER ColPAMPDataVenciment)
    Q_PROPERTY(QString ColPAMPRemesa MEMBER ColPAMPRemesa)
    Q_PROPERTY(QString ColPAMPIban MEMBER ColPAMPIban)
    Q_PROPERTY(QString ColPAMPBic MEMBER ColPAMPBic)
    Q_PROPERTY(QString ColPAMPImport MEMBER ColPAMPImport)
    Q_PROPERTY(QString ColPAMPPagat MEMBER ColPAMPPagat)
    Q_PROPERTY(QString ColPAMPComptabilitat MEMBER ColPAMPComptabilitat)
    Q_PROPERTY(QString ColPAMPPendent MEMBER ColPAMPPendent)
public:
    Q_INVOKABLE explicit TDadesClipBoardKDRECLin(QObject* parent = nullptr) : QObject(parent) {}
    QString ColPAMPRebut, ColPAMPDataVenciment, ColPAMPRemesa, ColPAMPIban, ColPAMPBic, ColPAMPImport, ColPAMPPagat,
        ColPAMPComptabilitat, ColPAMPPendent;
    void Omple(const tKDPAMPFila& parFila);
    QStringList Celles() const;
};

class TDadesClipBoardKDREC : public tZ72DadesClipboard {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDadesClipBoardKDREC(QObject* parent = nullptr) : tZ72DadesClipboard(parent) {}
};

// The receipts on the clipboard; empty when it holds none or they do not read as receipts.
QList<QStringList> LlegeixPagamentsPortapapers();
// Puts the rows on the clipboard. Throws on failure.
void EscriuPagamentsPortapapers(const tKDPAMPReixa& parReixa, const QList<int>& parFiles);

// The open payments window, null when closed.
extern TKDPAMP* KDPAMP;
// Opens the payments window inside the main window, or brings the open one forward.
void MostraPagaments();
