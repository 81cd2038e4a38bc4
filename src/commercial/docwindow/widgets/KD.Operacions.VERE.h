#pragma once
#include "KD.Operacions.Vendes.Generacio.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class tZ72Edit;

// "Generación de Documentos": quotations, delivery notes or invoices for many customers in one
// run, from customer templates (a month and each line's periodicity) or generic templates (a
// customer group and a condition over the customers). Confirm records the documents and closes;
// F4 runs the same generation into the local table and prints the dry-run report, leaving the
// window open. Only one exists at a time: the report reaches it through FinestraActiva.
class TKDVEREF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    enum tERCPosicio { poEditors, poBotons };

    TKDVEREF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDVEREF() override;

    // The open generation window (nullptr when none).
    static TKDVEREF* FinestraActiva();

    QGroupBox* MarcDocument = nullptr;
    QGroupBox* MarcSeleccio = nullptr;
    QComboBox* TipusDocument = nullptr;
    tZ72Edit* Texte1Linea = nullptr;
    tZ72Edit* SerieFactura = nullptr;
    tZ72Edit* DataFactures = nullptr;
    tZ72Edit* Remesa = nullptr;
    QComboBox* Plantilla = nullptr;
    tZ72Edit* Clau = nullptr;
    tZ72Edit* NumeroMes = nullptr;
    tZ72Edit* GrupCli = nullptr;
    tZ72Edit* Condicions = nullptr;

    tERCPosicio fPosicio = poEditors;
    kdvere::tProcesVERE ProcesVERE = kdvere::prGravacio;
    // What the last run gave.
    kdvere::tKDResultatVERE DarrerResultat;

    kdvere::tKDGeneracioDocuments_B& BackEnd() { return *fBackEnd; }
    // The answers as typed.
    kdvere::tKDPreguntesVERE Preguntes() const;

    // The checks before a run: the message and the focus of the first that fails.
    bool ValidaPreguntes();
    // The generation of the current run kind under the operation-in-progress window, its bar moved
    // by the selection's rows (the report's own window when one is open); messages afterwards.
    void fRutinaCallBack();
    void CanviaPosicio(tERCPosicio parPosicio);
    void CarregaIdioma();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoF4Click();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();

    // Opens the dry-run report after F4's checks (the report printer sets it; tests replace it).
    std::function<void(TKDVEREF*)> OnObreInforme;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TipusDocumentChange();
    void PlantillaChange();
    void Avisa(int parText, int parTipus, const QString& parArgument = QString());
    void Enfoca(const QString& parControl);

    std::unique_ptr<kdvere::tKDGeneracioDocuments_B> fBackEnd;
};
