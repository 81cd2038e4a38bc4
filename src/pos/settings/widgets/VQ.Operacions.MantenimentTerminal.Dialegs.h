#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QDialog>

class QTableWidget;

// Asks the name of a new user print format and creates it in DOCUMENTOS as a copy of the format it
// starts from. Options: "tipo_formato", "nombre_formato_original", "es_master"; answer "Nombre"
// (the group letters and the new name once created).
class tZ72DefDialegNouFormatUsuari : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72DefDialegNouFormatUsuari(QObject* aOwner = nullptr);
    using tZ72TrarDef::DefineixPreguntes;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Asks the description of a new user device and checks it is free. Options: "Tipo_Dispositivo",
// "Dispositiu", "NomOriginal", "CaptionVentana"; answer "Descripcio".
class tZ72DefDialegNouDispositiu : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72DefDialegNouDispositiu(QObject* aOwner = nullptr);
    using tZ72TrarDef::DefineixPreguntes;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The fourteen escape sequences of one device, shown per its kind letter (the first letter of
// "Dispositiu"); the description is never editable. Answers "AccesPort" ... "Addicional3".
class TZ72EscapesTPV : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TZ72EscapesTPV(QObject* aOwner = nullptr);
    using tZ72TrarDef::DefineixPreguntes;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    // The answer names in the order of the CFGDSP sequence columns.
    static const QStringList& NomsRespostes();
};

// The paper trays of one printer: row "0" the automatic choice, then the bins counted from 1.
// Options in: "Impresora", "Bandeja"; the chosen number is Bandeja() after an accepted run.
class TZ72MantTerminalCercaSafatesF : public QDialog {
    Q_OBJECT
public:
    TZ72MantTerminalCercaSafatesF(QWidget* parent, const QString& parImpressora, const QString& parSafata);
    QTableWidget* Reixa = nullptr;
    QString Bandeja() const;
    // The bins of a printer; the default asks CUPS. Tests may replace it.
    static std::function<QStringList(const QString&)> OnDonaSafates;
};
