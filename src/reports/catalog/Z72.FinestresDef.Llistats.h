#pragma once
// The report catalogue: each report group (customers, articles, sales, ...) declares its fixed reports, the
// groups of lists and charts its users may program, and the properties of the group. The report-list window
// shows a catalogue; the rights set-up reads it to build the group's rights node.
#include "Z72.Util.System.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The group's own settings.
struct tZ72PropietatsGrupLlistes {
    int NumTagMenu = 0;              // operation code of the group's menu item and its rights node
    int NumTagCaption = 0;           // language text of the window caption
    int NumTagProgramables = 0;      // rights node of the user-programmed reports; 0 when none
    TColor Color = 0;                // colour of the group
    int TagLlistaPredefinida = 0;    // the fixed report that is the default predefined child of the rights node
    int TagMantenimentAssociat = 0;  // operation code of the maintenance window linked to F4; 0 when none
};

// One fixed report: its definition class (by name: the report-definition registry builds it), caption text
// and rights node, help context, and "U" when its format mark never changes.
struct tZ72DefLlistaFixa {
    QString Classe;
    int NumTag = 0;
    int HelpContext = 0;
    QString TeFormat;
};

// One group of user-programmed lists (or rich texts).
struct tZ72DefLlistaUsuari {
    QString Classe;  // definition class of the lists of this group; empty: the plain one
    QString GrupLlistes;
    int NumTag = 0;
    bool EsRTFenllocInforme = false;
};

// One group of user-programmed charts.
struct tZ72DefGraficsUsuari {
    QString GrupGrafics;
    int NumTag = 0;
};

using tZ72ArrayDefLlistesFixes = QList<tZ72DefLlistaFixa>;
using tZ72ArrayDefLlistesUsuari = QList<tZ72DefLlistaUsuari>;
using tZ72ArrayDefGraficsUsuari = QList<tZ72DefGraficsUsuari>;

// The contract every report group implements. Created without owner by its opener and handed to the
// report-list window, which then owns it.
class tZ72LlistDEFF : public QObject {
    Q_OBJECT
public:
    explicit tZ72LlistDEFF(QObject* aOwner = nullptr) : QObject(aOwner) {}
    virtual tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() = 0;
    virtual tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() = 0;
    virtual tZ72ArrayDefLlistesUsuari DefineixArrayLlistesUsuari() { return {}; }
    virtual tZ72ArrayDefGraficsUsuari DefineixArrayGraficsUsuari() { return {}; }
};

// Builds a catalogue of one group; what the rights set-up and the menus hold instead of a class.
using tZ72ClasseLlistDEFF = std::function<std::unique_ptr<tZ72LlistDEFF>()>;

// Label of fixed report row i (from 0): "1" to "9" for the first nine, then "A", "B", ...
QString EtiquetaLlistaFixa(int parFila);
// The column-0 text of a fixed report row: label, a blank and the caption.
QString TextLlistaFixa(int parFila, const QString& parCaption);

// The stored-format group code of a fixed report: its definition class name without the first and last
// character ("TKDCLLGF" gives "KDCLLG"), turned into the "YF" product's code when that product runs.
QString CodiGrupLlistaFixa(const QString& parClasse, const QString& parPrograma2);
// Every group code under which a fixed report's modified format may be stored: the code itself, and for the
// "VQ" and "PW" products the same report under their own two letters.
QStringList VariantsCodiGrup(const QString& parCodi, const QString& parPrograma2B);

// Group codes of user-programmed lists ("L"), texts ("T") and charts ("G").
QString CodiGrupProgramable(const QString& parPrograma2, QChar parTipus, const QString& parGrup);
