#pragma once
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "VQ.Operacions.PrevisualitzacioTPT.h"

#include <QRect>

#include <functional>

class QLabel;
class tZ72ComboBox;
class tZ72CheckBox;
class tZ72Descripcio;
class tZ72Marc;

// The restaurant's windows for payment means, waiters, customers, sections and articles: the
// commercial windows with the touch-button preview of the record and what a restaurant keeps.

// A back end that draws its record as the touch sale window's button: the next load after a move
// or a creation reads the record and the user's touch layout again.
template <class Base>
class tVQMantPrevisualitzacio_B : public Base {
public:
    tVQMantPrevisualitzacio_B(QObject* aOwner, tVQFitxerBotoTPT parFitxer) : Base(aOwner), Previsualitzacio(parFitxer) {}

    tVQPrevisualitzacioTPT Previsualitzacio;

    bool CarregaImatge(QLabel* parImatge, tZ72Taula* parTaula, bool& parHiHaAnnex) override
    {
        parHiHaAnnex = false;
        return Previsualitzacio.CarregaImatge(this->Context(), parImatge, parTaula, parHiHaAnnex);
    }
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override
    {
        Previsualitzacio.fCalBitmapNou = true;
        return Base::Moure(parMoviment, parLlistaObj);
    }
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override
    {
        parCampError.clear();
        Previsualitzacio.fCalBitmapNou = true;
        return Base::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
};

// What the four windows with a preview share: the picture panel's designed place (the preview
// resizes it to one button) and the refresh while the user types.
class tVQPanellPrevisualitzacio {
public:
    // Places the picture panel of parFinestra at parDissenyat and keeps that place.
    void Inicia(TZ72MANTRF* parFinestra, tVQPrevisualitzacioTPT* parPrevisualitzacio, const QRect& parDissenyat);
    // The panel back at its designed place.
    void Restaura();
    // Draws the typed values (parAmagaImatge hides the picture first); only while the window
    // creates or modifies a record of a company that uses pictures. Never refuses a value.
    void Refresca(bool parCreantOModificant, bool parAmagaImatge, const QString& parDescripcio,
                  const QString& parDescripcio2, const QString& parCodi, const QString& parSeccio,
                  const QString& parClauSeleccio);
    QRect Dissenyat() const { return fDissenyat; }

private:
    TZ72MANTRF* fFinestra = nullptr;
    tVQPrevisualitzacioTPT* fPrevisualitzacio = nullptr;
    QRect fDissenyat;
};

// Runs parDespres on the text of parEditor once its own check (if any) accepts it; the result is
// the editor's own check.
void EncadenaValida(tZ72Edit* parEditor, std::function<void(QString& parText)> parDespres);

// --- Payment means ---------------------------------------------------------------------------

class tVQMCMF_B : public tVQMantPrevisualitzacio_B<tKDMCMF_B> {
public:
    explicit tVQMCMF_B(QObject* aOwner = nullptr) : tVQMantPrevisualitzacio_B(aOwner, tVQFitxerBotoTPT::MitjansCobrament) {}
};

// The payment means with the card reader the point of sale uses for them ("N" none, "S" credit
// and debit cards, "F" loyalty cards), offered only when some user has a card terminal or a
// loyalty reader.
class TVQMCMF : public TKDMCMF {
public:
    TVQMCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Label* LComboLector = nullptr;
    tZ72ComboBox* ComboLector = nullptr;
    tVQPanellPrevisualitzacio Previsualitzacio;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
};

// --- Waiters ---------------------------------------------------------------------------------

// The waiter's point-of-sale code is never shown: the editor loads empty, left empty keeps the
// stored code, and a code typed is stored through the waiter-code routine (hashed).
class tVQVNMF_B : public tVQMantPrevisualitzacio_B<tKDVNMF_B> {
public:
    explicit tVQVNMF_B(QObject* aOwner = nullptr) : tVQMantPrevisualitzacio_B(aOwner, tVQFitxerBotoTPT::Venedors) {}
    void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr) override;
    void CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr) override;
};

class TVQVNMF : public TKDVNMF {
public:
    TVQVNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Marc* MarcTPV = nullptr;
    tZ72Edit* NOM_TPV = nullptr;
    tZ72Edit* PSW_TPV = nullptr;
    tZ72CheckBox* REC_TPV = nullptr;
    tVQPanellPrevisualitzacio Previsualitzacio;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
};

// --- Sections --------------------------------------------------------------------------------

class tVQSEMF_B : public tVQMantPrevisualitzacio_B<tKDSEMF_B> {
public:
    explicit tVQSEMF_B(QObject* aOwner = nullptr) : tVQMantPrevisualitzacio_B(aOwner, tVQFitxerBotoTPT::Seccions) {}
};

// Which family list a section window shows: the kitchen areas of sections numbered 100 or more,
// or those of the sections below 100.
enum class tVQLlistaFamilies { Cap, SeccionsMenors, SeccionsCuina };

// The list of a kind: "n. text" items (numbered from 7 for sections below 100, from 0 for the
// others) and their stored values, the positions 0, 1, 2, ...
QStringList ElementsLlistaFamilies(tVQLlistaFamilies parLlista);
// The kind of list a section uses.
tVQLlistaFamilies LlistaFamiliesSeccio(int parSeccio);
// The family of a section as the article window shows it: "n. text" for position parFamilia.
QString TextFamiliaSeccio(int parSeccio, int parFamilia);

// The sections with the kitchen area in the department's place (restaurant product); the
// purchase-side quantity and price formulas hidden.
class TVQSEMF : public TKDSEMF {
public:
    TVQSEMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Label* LFamilia = nullptr;
    tZ72ComboBox* Familia = nullptr;
    tVQPanellPrevisualitzacio Previsualitzacio;
    // The list the family combo holds now.
    tVQLlistaFamilies LlistaCarregada() const { return fLlista; }
    void NotificacioLecturaRegistre() override;
    bool ExecutaAlta(tZ72BDError& parTipusError) override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;

private:
    // Fills the combo with the list of section parSeccio unless it holds that list already.
    void OmpleLlistaFamilies(int parSeccio);
    tVQLlistaFamilies fLlista = tVQLlistaFamilies::Cap;
};

// --- Customers -------------------------------------------------------------------------------

class tVQCLMF_B : public tKDCLMF_B {
public:
    using tKDCLMF_B::tKDCLMF_B;
};

// The customers with the restaurant's VAT classes ("E", "G", "D") and without the delivery
// fields; the salesman is the waiter.
class TVQCLMF : public TKDCLMF {
public:
    TVQCLMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
};

// --- Articles --------------------------------------------------------------------------------

class tVQARMF_B : public tVQMantPrevisualitzacio_B<tKDARMF_B> {
public:
    explicit tVQARMF_B(QObject* aOwner = nullptr) : tVQMantPrevisualitzacio_B(aOwner, tVQFitxerBotoTPT::Articles) {}
};

// The articles with the kitchen area of their section beside it (the VAT band out of the way)
// and the lighter two-line buttons.
class TVQARMF : public TKDARMF {
public:
    TVQARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    tZ72Label* LFamilia = nullptr;
    tZ72Descripcio* DFamilia = nullptr;
    tVQPanellPrevisualitzacio Previsualitzacio;
    void NotificacioLecturaRegistre() override;
    void PosaTotEnBlanc() override;
    void ObraTaules() override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The family of section parText (cleared when empty), while the display is shown.
    void MostraFamiliaSeccio(const QString& parText);
    void ColocaBotons2Linies();
    // The captions of the two variable fields: the restaurant's own beside the kitchen area.
    void PosaTitolsVariables();
    // The VAT band and, right of it, the kitchen area's caption and display.
    void ColocaFamilia();
    bool fBarraLleugera = false;
    bool fAmbFamilia = false;
};

// The openers of the five windows (each brings the open one forward).
void MostraMitjansCobramentVQ();
void MostraVenedorsVQ();
void MostraSeccionsVQ();
void MostraClientsVQ();
void MostraArticlesVQ(const QString& parCodi = QString());

extern TVQMCMF* VQMCMF;
extern TVQVNMF* VQVNMF;
extern TVQSEMF* VQSEMF;
extern TVQCLMF* VQCLMF;
extern TVQARMF* VQARMF;
