#pragma once
// The property panel's rules: which rows the selected report objects offer and in what order, how a
// property's value is read for display, the closed value lists and how a value selects an entry,
// and how a value typed, ticked or chosen is written into every selected object.
#include "Llistats.Generador.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class tLLLinea;
class tLLImagen;

// The value lists of the panel, in this order.
enum tLLTipusCombo {
    tLLtcTipoDatos, tLLtcColor, tLLtcRotacio, parLLtcRecortar, tLLtcAlineacio, tLLtcFont, tLLtcOrientacionLinea,
    tLLtcEstiloLinea, tLLtcRelleno, tLLtcForma, tLLtcTipoSumaFormula, tLLtcDecimales, tLLtcPapelTipo,
    tLLtcPapelOrientacion, tLLtcNombreGrupo, tLLtcGrupoTipoCambio, tLLtcEtiquetasOrdenImpression,
    tLLtcMembreteRTFNumPag, tLLtcMembreteRTFIdioma, tLLtcTablasImagen, tLLtcTipusCodiBarres, tLLtcTipusGrafica
};

// One entry of a value list: its caption and the integer it stands for. Drawn lists (colours, line
// styles, fills) keep their own caption (a colour's identifier) and draw what they stand for.
struct tLLEntradaLlista {
    QString Text;
    qint32 Valor = 0;
    QString Clau;  // a picture table's name
};

// What a value list needs of the designer: the report shown, the document, the program code and
// the thread's table dictionary (position -> table name, with its title text).
struct tLLContextLlistes {
    const tLLInforme* InformeMostrat = nullptr;
    const tLLDocument* Document = nullptr;
    QString Programa2 = QStringLiteral("KD");
    std::function<int(const QString&)> PosicioTaula;       // -1 when the dictionary has no such table
    std::function<QString(const QString&)> TitolTaula;     // caption of a table
    std::function<QString(int)> Text = [](int n) { return LlegeixTextGenerador(n); };
};

// The colour table of the colour list (0x00BBGGRR) and the standard identifiers.
struct tLLColorLlista {
    qint32 Color;
    const char* Identificador;
};
const std::vector<tLLColorLlista>& ColorsLlista();

std::vector<tLLEntradaLlista> AjustaTipus(tLLTipusCombo parTipus, const tLLContextLlistes& parContext);
// The entry a stored value selects (-1: none).
int SeleccionaValor(tLLTipusCombo parTipus, const std::vector<tLLEntradaLlista>& parEntrades, const QVariant& parValor,
                    const tLLContextLlistes& parContext);
// The entry a font selects among the five presets; otherwise 5, whose caption becomes
// text 4309, ": " and the font's name (written into parEntrades when given).
int SeleccionaFont(const QString& parNom, int parPunts, bool parNegreta, std::vector<tLLEntradaLlista>* parEntrades,
                   const std::function<QString(int)>& parText);
// The value a report object's row passes to its list when the row is built.
QVariant ValorInicialLlista(const tLLComponent& parObjecte, tLLTipusCombo parTipus, const QString& parPropietat);

// ---- Rows ----

enum class tLLTipusFila { Titol, Capcalera, Edit, EditSQL, Check, Llista, Imatge };
enum class tLLComprovacio { Cap, Expressio, Consulta };

struct tLLFilaPropietat {
    tLLTipusFila Tipus = tLLTipusFila::Edit;
    QString Nom;  // the property name as the catalogue writes it
    int NumText = 0;
    QChar Lletra;  // result type of the expression builder; null: no button
    tLLComprovacio Comprovacio = tLLComprovacio::Cap;
    tLLTipusCombo Llista = tLLtcTipoDatos;
    bool Numeric = false;  // a numeric edit keeps the standard width
    bool Habilitat = true;
    int Ajuda = 0;
};

// The rows offered for a selection (in the panel's order), the reference object deciding the
// rows marked as its own. Empty for an empty selection.
std::vector<tLLFilaPropietat> FilesPropietats(const QList<tLLComponent*>& parObjectes, const tLLComponent* parReferencia,
                                             tLLEditantMembrete parMode);
// The help number of a property for the class of the one selected object (0 for several).
int NumeroAjuda(const tLLComponent* parObjecte, const QString& parPropietat);
// The help of the designer window itself (its page tells what the designer is for and links the
// property pages).
inline constexpr int AjudaGeneradorLlistats = 24300;
// Every help context the designer can pass: the window's and each property's for each class.
QList<int> ContextsAjudaGenerador();
// The value of a property as the panel shows it (left positions from the paper's edge, thickness
// in centimetres, label lines, paper values, the letterhead band's condition).
QVariant LlegeixValorPropietat(const tLLComponent* parObjecte, const QString& parPropietat, const tLLInforme* parInformeMostrat);
// A value as a row's edit shows it: reals in the program's number format (decimal comma).
QString TextValorPropietat(const QVariant& parValor);
// A report's SQL broken before FROM, WHERE, LEFT JOIN, ORDER BY, HAVING and around UNION.
QString DisposaSQL(QString parSQL);
// Whether a caption shows red (an expression that failed to compile).
bool ExpressioIncorrecta(const tLLComponent* parObjecte, const QString& parPropietat);

// ---- Applying ----

// Sets a stored property by name from a variant (text to number in the program's format); every
// failure leaves the property as it was.
void PosaPropietatSegura(tLLComponent* parObjecte, const QString& parPropietat, const QVariant& parValor);

// What applying needs of the designer.
struct tLLContextAplica {
    tLLInforme* InformeMostrat = nullptr;
    // Called once per object applied, so the window refreshes its sprite, zone, node and paper.
    std::function<void(tLLComponent*)> Refresca;
    // A line whose orientation changed: the window resets the sprite's handles.
    std::function<void(tLLLinea*)> OrientacioCanviada;
};

// A text edit's value to every selected object. parValorInicialNumeric: the row's reference value
// was a number, so "+x" adds x to each object's present value. Returns the text the edit shows
// afterwards (empty with several objects; a group's unique name). Throws on a relative or
// converted value that is no number (the edit then restores its entry text).
QString AplicaText(const QList<tLLComponent*>& parObjectes, const QString& parPropietat, const QString& parText,
                   bool parValorInicialNumeric, const tLLContextAplica& parContext);
void AplicaCheck(const QList<tLLComponent*>& parObjectes, const QString& parPropietat, bool parMarcat,
                 const tLLContextAplica& parContext);
// A list entry (its position and value) to every selected object.
void AplicaLlista(const QList<tLLComponent*>& parObjectes, const QString& parPropietat, tLLTipusCombo parTipus, int parPosicio,
                  qint32 parValor, const QString& parClau, const tLLContextAplica& parContext);
// A font chosen in the font dialog to every selected formula and label.
void AplicaFont(const QList<tLLComponent*>& parObjectes, const QFont& parFont);
// The frame of a line after its orientation changed from parVella to its present one.
void AdaptaMarcLinia(tLLLinea& parLinia, int parVella);
// Loads a picture file into a picture item by its extension (any case); load errors are ignored.
void CarregaImatgeDeFitxer(const QString& parFitxer, tLLImagen& parImatge);
