#pragma once
// The keyboard payment window: the document total collected with at most two payments, each an
// amount typed with a two-letter method code ("20TA"), with change, rounding and pending toggles
// and the invoice series. The payments are collected through the payment devices and then posted;
// it closes as paid (1 with End, 13 with accept) only once the document is posted.
#include "VQ.Operacions.TPVCobrament.Calcul.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <memory>

class QLabel;
class QLineEdit;
class tVQTPC_Dades;

class TVQTPVCobrament : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPVCobrament(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPVCobrament() override;

    enum tPosicio { epSerieFac, epCobrat1, epCobrat2, epBotons };

    // The document collected and the sale window's table and persons; set by the opener.
    static inline tVQTPC_Dades* Model = nullptr;
    static inline int Taula = 0;
    static inline int Persones = 0;

    QLabel* TotalMonedaActual = nullptr;
    QLineEdit* ImportCobrat1 = nullptr;
    QLabel* TexteMonedaCobrat1 = nullptr;
    QLabel* ImportCobrat1Euros = nullptr;
    QLineEdit* ImportCobrat2 = nullptr;
    QLabel* TexteMonedaCobrat2 = nullptr;
    QLabel* ImportCobrat2Euros = nullptr;
    QLabel* TotalCobratEuros = nullptr;
    QLabel* TexteATornar = nullptr;
    QLabel* Canvi = nullptr;
    QLabel* TexteSerieFac = nullptr;
    QLineEdit* SerieFac = nullptr;

    tTPVCobramentCalcul& Calcul() { return *fCalcul; }
    tPosicio Posicio() const { return fPosicio; }
    bool CancelarActivat() const { return fCancelarActivat; }
    bool JaCobrat1() const { return fJaCobrat[0]; }
    bool JaCobrat2() const { return fJaCobrat[1]; }
    QString Autoritzacio1() const { return fAutoritzacio[0]; }

    // Validation of each entry as leaving it does; true when accepted.
    bool ValidaImport1();
    bool ValidaImport2();
    bool ValidaSerie(const QString& parText);
    void PosaPosicio(tPosicio parPosicio);
    void BotoINTClick();
    void BotoFINClick();
    void BotoINIClick();
    void Boto2LinAClick();  // pending
    void Boto2LinBClick();  // rounding
    // F3 on an amount: the payment methods to choose from; the chosen one follows the typed amount
    // and is taken as Enter takes it.
    void BotoF3Click();
    // The look-up of the payment methods (an amount kept in front of the chosen code).
    static constexpr int kBuscaMitjaCobrament = 10138;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

    // Esc: honoured only while cancelling is allowed and no accept is running.
    void reject() override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MostraImports();
    // Collects and posts; done(parResultat) when everything went through.
    void Cobra(int parResultat);
    int Avis(int parId, const QString& parDefecte, const QStringList& parArgs = {}, int parTipus = 0);
    // Why an amount entry was refused.
    void AvisRefus(const QString& parEntrada);

    std::unique_ptr<tTPVCobramentCalcul> fCalcul;
    tPosicio fPosicio = epCobrat1;
    bool fJaCobrat[2] = {false, false};
    QString fAutoritzacio[2];
    bool fCancelarActivat = true;
    bool fSemaforProcessant = false;
    bool fPolsatBackSpace = false;
};
