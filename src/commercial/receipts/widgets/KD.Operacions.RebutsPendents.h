#pragma once
#include "KD.Tractaments.Remeses.h"
#include "Z72.Finestres.TractamentEspecial.h"

class QLabel;
class QTableWidget;

// The receipts of one customer (or supplier): open ones of one series by default, or all. The
// user marks receipts collected (paid), pays one from the advance balance still available, and
// accepts: the marks are written together, and the focused receipt's series and invoice number
// go back to the caller ("Serie", "NumeroFactura"). A failed write is reported and the window
// stays open with its marks.
class TKDCPRF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDCPRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    enum Columna { cSerie, cNumero, cLinia, cVenciment, cRemesa, cIban, cBic, cImport, cCobrat, cImpagat, cComptabilitat,
                   cPendent, cAcumulat, cDataFactura, cMarca, NombreColumnes };

    QLabel* Numero = nullptr;
    QLabel* Concepte = nullptr;
    QTableWidget* Reixa = nullptr;
    QLabel* SumaImportVenciment = nullptr;
    QLabel* SumaImportCobrat = nullptr;
    QLabel* SumaImportPendent = nullptr;

    const QList<tKDRebutPendent>& Rebuts() const { return fRebuts; }
    bool NomesOberts() const { return fNomesOberts; }
    Money SaldoACompte() const { return fSaldoACompte; }
    // Whether the buttons would let the focused row be marked / paid from the advances.
    bool PotMarcar() const;
    bool PotPagarAmbAcompte() const;

    void Boto2LinAClick();  // open receipts / all receipts
    void Boto2LinBClick();  // one series / every series
    void Boto2LinCClick();  // paid from the advance balance
    void Boto2LinDClick();  // collected (paid)
    void BotoF2Click();     // accept
    void BotoF4Click();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CarregaRebuts();
    void Pinta();
    void Marca(int parFila, bool parDesDeAcompte);
    Money DonaSaldoACompte() const;

    tKDCostatRebuts fCostat = tKDCostatRebuts::Cobraments;
    int fNumCliPro = 0;
    QString fSerie;
    bool fTotesLesSeries = false;
    bool fNomesOberts = true;
    bool fHiHanRebutsMarcats = false;
    Money fAcompteInicial;
    Money fSaldoACompte;
    Money fSaldoAcompteUsat;
    QList<tKDRebutPendent> fRebuts;
};

// Opens the window modally; on OK parOpcions holds its answers.
int MostraRebutsPendents(tZ72Opcions& parOpcions);
