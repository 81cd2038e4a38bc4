#pragma once
#include "Z72.Core.TipusDada.h"

#include <QChar>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QDomDocument;
class QDomElement;
class tZ72DadesDeThread;

// The user-defined ("extra") fields of one table: the columns it has beyond the table's own and
// the tabs that show them (labels, field editors, memos, frames). One model per table, made when
// a company opens and shared by every window that shows the table. The values are ordinary
// columns of the table; the model only says which columns there are and where they go.
//
// Its stored form is the layout document: root "c_extra", version "000001", ISO-8859-1, kept in
// the settings row "CEXTRA_" + table (scope 3, the company's, for company tables; 1 for tables of
// the common database), empty user.

// One extra column. Tipus: 'A' text, 'N' numeric, 'F' date, 'M' memo.
struct tZ72cExtraEstructuraCamp {
    QString NomCamp;
    QChar Tipus = u'A';
    qint32 Longitud = 0;
    qint32 Decimals = 0;
    QString Predefinit;

    bool operator==(const tZ72cExtraEstructuraCamp&) const = default;
};
using tZ72cExtraEstructura = std::vector<tZ72cExtraEstructuraCamp>;

// Separators of a closed value list in memory: value U+0001 text U+0002, entry after entry.
inline constexpr QChar kSeparadorValorText = QChar(0x0001);
inline constexpr QChar kSeparadorEntrada = QChar(0x0002);
// The longest value list a layout document keeps, in characters.
inline constexpr int kLongitudMaximaValors = 10000;

class tZ72cExtraControls;

// Base of tabs and items: the control that shows it now. The pointer clears itself when that
// control goes, so an item never points at a control of a closed window.
class tZ72cextraComponent : public QObject {
public:
    using QObject::QObject;
    QPointer<QObject> fPtrControl;
};

// An item placed on a tab, at (x, y) pixels from the top-left corner of the tab's scroll area.
class tZ72cExtraControl : public tZ72cextraComponent {
public:
    using tZ72cextraComponent::tZ72cextraComponent;
    qint32 x = 0;
    qint32 y = 0;
};

// An item bound to an extra field.
class tZ72cExtraControlEnllacataCamp : public tZ72cExtraControl {
public:
    using tZ72cExtraControl::tZ72cExtraControl;
    QString Camp;
};

// One extra tab; its items are its children, in creation order.
class tZ72cExtraControlScrollbox : public tZ72cextraComponent {
public:
    using tZ72cextraComponent::tZ72cextraComponent;
    QString Texte;
    quint32 ColorMarcs = 0x00004080;  // set by the showing window, never stored
    QList<tZ72cExtraControl*> Items() const;
    tZ72cExtraControls* Model() const;
};

class tZ72cExtraControlStaticText : public tZ72cExtraControl {
public:
    using tZ72cExtraControl::tZ72cExtraControl;
    QString Texte;
};

class tZ72cExtraControlMarc : public tZ72cExtraControl {
public:
    using tZ72cExtraControl::tZ72cExtraControl;
    QString Texte;
    qint32 Amplada = 0;  // 0: not yet sized
    qint32 Alcada = 0;
};

class tZ72cExtraControlEdit : public tZ72cExtraControlEnllacataCamp {
public:
    using tZ72cExtraControlEnllacataCamp::tZ72cExtraControlEnllacataCamp;
    QString Valors;  // closed value list; empty: free input
};

class tZ72cExtraControlMemo : public tZ72cExtraControlEnllacataCamp {
public:
    using tZ72cExtraControlEnllacataCamp::tZ72cExtraControlEnllacataCamp;
    qint32 Amplada = 0;  // 0: automatic
    qint32 Alcada = 0;
};

// The caption of a tab nobody named (language text 3801).
QString TextPestanyaCampsExtra();

// One entry of a closed value list.
struct tZ72cExtraValor {
    QString Valor;
    QString Texte;
};
// The entries of a value list as kept in memory (text after the last separator is ignored).
QList<tZ72cExtraValor> DescomposaValors(const QString& parValors);
// Whether the text is empty once blanks and control characters are taken away.
bool EsBuitSenseControls(const QString& parText);

class tZ72cExtraControls : public QObject {
public:
    // Makes NumPestanyes tabs and loads the document; without one, or when it does not load,
    // the field list is read from the physical table (context nullptr: the main thread's).
    tZ72cExtraControls(QObject* parOwner, const QString& parNomTaula, int parNumPestanyes, int parAmple, int parAlt,
                       const QDomDocument* parDoc, tZ72DadesDeThread* parContext = nullptr);
    ~tZ72cExtraControls() override;

    tZ72cExtraEstructura EstructuraBD;
    QString NomTaula;
    int NumPestanyes = 0;
    qint32 Amplada = 0;  // 0: no limit
    qint32 Alcada = 0;

    QList<tZ72cExtraControlScrollbox*> Pestanyes() const;
    // Empties the field list and frees every item and tab.
    void Clear();
    // Exactly NumPestanyes tabs: the first ones kept, missing ones added with the default caption.
    void AsseguraPestanyesDemanades();
    // Replaces the whole model with the document's; false (model untouched but for its number
    // of tabs) when it is not a layout document of this version.
    bool CarregaDeDocXML(const QDomDocument& parDoc);
    static void CarregaEstructuraDeDocXML(const QDomDocument& parDoc, tZ72cExtraEstructura& parEstructura);
    // Appends the "c_extra" element describing the model (every item, placed or not); a document
    // without content is first given its declaration. False, with the reason and the document
    // untouched, when a value list is longer than a document keeps.
    bool GravaADocXML(QDomDocument& parDoc, QString* parError = nullptr) const;
    // Completes the field list from the columns the physical table has beyond its own.
    void CarregaEstructuraDeBD(tZ72DadesDeThread* parContext = nullptr);
    // Copies the lengths of the field list into the dictionary and marks the table verified.
    void ModificaCampsAConnexioEmpresaActual(tZ72DadesDeThread* parContext = nullptr);
    // Takes over another model's fields, limits and tabs (copies of its items).
    void CopiaDe(const tZ72cExtraControls& parAltre);

    static tZ72TipusDada TipusAtZ72TipusDada(QChar parTipus);
    static QChar tZ72TipusDadaATipus(tZ72TipusDada parTipus);

private:
    void LlegeixContingut(const QDomElement& parArrel);
};

// The field of that name in the list, without regard to case; -1 when absent.
int IndexCampEstructura(const tZ72cExtraEstructura& parEstructura, const QString& parNom);

// The settings scope of a table's layout: 3 for company tables, 1 for the common database's,
// 0 (no layout) otherwise.
quint8 AmbitCampsExtra(tZ72DadesDeThread& parContext, const QString& parNomTaula);
// The settings identifier of a table's layout.
QString IdentCampsExtra(const QString& parNomTaula);

// Company opening and creation: every table that may carry extra fields and is not yet
// verified gets its model from its stored layout (KDLIN one tab of 500 by 300, the others three
// tabs without limits), and the dictionary takes the types and lengths of the layout.
void CarregaCampsExtraTaules(tZ72DadesDeThread& parContext);

// A layout document as the file the designer exports (ISO-8859-1; characters beyond it as
// character references), and a file's bytes as a document (no document type declaration is
// accepted, so no entity is ever expanded or fetched).
QByteArray BytesDocumentCampsExtra(const QDomDocument& parDoc);
bool LlegeixDocumentCampsExtra(const QByteArray& parBytes, QDomDocument& parDoc);
