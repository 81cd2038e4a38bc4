#pragma once
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QStringList>
#include <functional>

class QImage;
class tZ72DadesDeThread;

class QLabel;
class tZ72Taula;

// The data half of the record maintenance window: adds record creation from the window's
// editors and the table's predefined values (the values new records start with, saved from a
// record shown, shared by all users).
class TZ72MANTRF_B : public tZ72MantMDI_B {
    Q_OBJECT
public:
    using tZ72MantMDI_B::tZ72MantMDI_B;

    // Whether Enter on an empty code may create a record (back ends that give codes themselves).
    virtual bool AcceptaAltesAmbCodiEnBlanc() const { return false; }
    // Creates a record from the editors: by reference a copy of the shown record with the
    // values shown (its attachments copied to the new code), else a new record with the
    // table's default values. False with the kind and field of the failure (see AltaRegistre).
    virtual bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                      tZ72BDError& parTipusError);

    // Draws the record's card picture into parImatge for the current record of parTaula: true when
    // it drew one (the window then shows its picture panel), with whether the record has
    // attachments. The picture comes from the record's attachments through OnImatgeFitxa (none
    // without it). Back ends of products that draw their own picture override it.
    virtual bool CarregaImatge(QLabel* parImatge, tZ72Taula* parTaula, bool& parHiHaAnnex);

    // The card picture of record parCodi of dictionary table parNomTaula and whether it has
    // attachments; installed by the attachments subsystem at start.
    static std::function<bool(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                              QImage& parImatge, bool& parHiHaAnnex)>
        OnImatgeFitxa;
    // Deletes the company attachments of a deleted record (the shared ones stay: another company
    // may own the same code); false with the reason. Installed with OnImatgeFitxa.
    static std::function<bool(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                              QString* parError)>
        OnEsborraAnnexes;
    // Copies every attachment of record parCodi to parDesti (a record created by reference) and
    // moves the company ones to parDesti (a record saved under a changed code); false with the
    // reason. Installed with OnImatgeFitxa; they do nothing while attachments are switched off.
    static std::function<bool(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                              const QString& parDesti, QString* parError)>
        OnCopiaAnnexes;
    static std::function<bool(tZ72DadesDeThread& parContext, const QString& parNomTaula, const QString& parCodi,
                              const QString& parDesti, QString* parError)>
        OnReanomenaAnnexes;

    // Saves the record shown as the predefined values of the table.
    void GravaValorsPredefinits();
    // Deletes the table's predefined values.
    void EsborraValorsPredefinits();
};

// Adds a record with a code to dictionary table parNumTaula with its default values; see
// CreaRegistreAmbCodi.
bool CreaRegistrePerDefecte(int parNumTaula, const QString& parCodi, tZ72Taula* parDataSet = nullptr);

// Adds a record with a code to dictionary table parNumTaula (on the main thread's connection of
// that table, or on parDataSet when given): with parValors those values (a null clears the
// field), else the table's default values. A given value that refers to a record that does
// not exist is made null and the record posted again; the fields so emptied are listed in
// parCampsBuidats (when given) so that the caller can tell the user. False on any other post
// failure (duplicate code, missing value, ...); errors opening the table are raised.
bool CreaRegistreAmbCodi(int parNumTaula, const QString& parCodi, tZ72Opcions& parValors,
                         tZ72Taula* parDataSet = nullptr, QStringList* parCampsBuidats = nullptr);
