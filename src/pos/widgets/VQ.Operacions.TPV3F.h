#pragma once
// The customer window of the keyboard sale window: who the open document is for (a customer of
// the file, or customer 0 typed by hand), its discounts, remittance bank, payment terms, kind of
// document and waiter. Accept writes them into the document, converts its prices for a change of
// kind and saves a stored document; accept-and-recalculate (result 4) also asks the sale window to
// price every line again for the new customer. Cancel changes nothing.
#include "VQ.Operacions.TPC.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

enum tPosicioClientTPV {
    epTPT3Numero,
    epTPT3Nom,
    epTPT3Idioma,
    epTPT3Domicili,
    epTPT3Localitat,
    epTPT3Nif,
    epTPT3Dto,
    epTPT3DtoPP,
    epTPT3Remesa,
    epTPT3FormaCobro,
    epTPT3TipusDocument,
    epTPT3Venedor,
    epTPT3Botons
};

// The customer window's drop-down of kinds: the texts begin with "1" (ticket) and "2" (delivery
// note, only for a registered customer); the invoice items with their series letter.
QStringList ItemsTipusDocumentClientTPV(int parClient);
// The item of a kind and series in that list (-1 when none matches).
int ItemTipusDocumentClientTPV(const QStringList& parItems, tTipusDocumentTPV parTipus, const QString& parSerie);

class TVQTPV3F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPV3F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    // The document the window works on, and what the sale window does for it once accepted: show
    // the document's name and save it with its state. Set by the sale window before opening.
    static inline tVQTPC_Dades* Model = nullptr;
    static inline std::function<void()> OnPosaNomDocument;
    static inline std::function<bool(tEstatDocumentTPV)> OnGravaDocument;

    QLabel* LNumClient = nullptr;
    QLineEdit* NumClient = nullptr;
    QLineEdit* NomClient = nullptr;
    QLabel* LNumeroIdioma = nullptr;
    QLineEdit* NumeroIdioma = nullptr;
    QLineEdit* DomiciliClient = nullptr;
    QLineEdit* LocalitatClient = nullptr;
    QLineEdit* TelefonClient = nullptr;
    QLineEdit* NifClient = nullptr;
    QLineEdit* Dto = nullptr;
    QLineEdit* DtoPP = nullptr;
    QLineEdit* Remesa = nullptr;
    QLineEdit* FormaCobro = nullptr;
    QComboBox* TipusDocument = nullptr;
    QLineEdit* Venedor = nullptr;
    QLabel* NomVenedor = nullptr;

    tPosicioClientTPV Posicio() const { return fPosicio; }
    // Validates the number typed (as leaving the field does); true when accepted.
    bool NumClientValida();
    // Validates the tax id by the Spanish rules and writes back its normalised form.
    bool NifValida();
    // Writes the fields into the document and closes with parResultat (1, or 4 to recalculate).
    void Accepta(int parResultat);
    void RefrescaPosicio(tPosicioClientTPV parPosicio);
    // F3 on the number, language, town or waiter: the search of the field; a value chosen is
    // written and taken as typed. False when nothing was chosen.
    bool BuscaF3();
    // The field F3 searches in at the current position (nullptr when none).
    QLineEdit* CampBusca() const;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void OmpleTipusDocument(tTipusDocumentTPV parTipus, const QString& parSerie);
    void MostraNomVenedor();
    int NumeroActual() const;

    QWidget* fCamps = nullptr;
    tPosicioClientTPV fPosicio = epTPT3Numero;
    QString fNumeroValidat;
    QString fTelefonEnEntrar;
    QString fDtoGuardat, fDtoPPGuardat;
    bool fHaPolsatINI = false;
};
