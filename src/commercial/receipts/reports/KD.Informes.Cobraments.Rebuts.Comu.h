#pragma once
// What every receipt report shares: the variables object a receipt report carries, the report
// functions "NOM_REM_CB", "NOM_REM_PA" and "FORMPAG", the per-record language of the printed
// documents, the working tables (in a local connection the report then reads) and the built-in
// formats.
#include "Llistats.Motor.Document.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QVariantList>
#include <memory>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Query;
}

// The state a receipt report keeps while it runs. It also owns the local connection of the working
// tables the report prints from, so that they live exactly as long as the report.
class tKDCBREVariables : public tLLVariables {
public:
    tKDCBREVariables() = default;
    quint32 ContadorID = 0;
    dal::Query* QueryLIN = nullptr;
    dal::Query* QueryLIN_AnyAnterior = nullptr;
    QVariantList Valors;
    QVariantList CopiaAnteriorValors;
    std::unique_ptr<LocalConnection> Connexio;

    void ValorsActualsAAnteriors() { CopiaAnteriorValors = Valors; }
    void RecuperaUltimsValors() { std::swap(Valors, CopiaAnteriorValors); }
};

// The report's variables object, attached when the report carries none (or another kind).
tKDCBREVariables& VariablesRebuts(tLLInforme& parInforme);
// The thread context a report reads with: its document's, else the report's own.
tZ72DadesDeThread* ThreadInforme(tLLInforme& parInforme);
// The date of a value read from a row: the date itself, or the date of a date and time.
QDate DataDeValor(const QVariant& parValor);

// --- Answers -----------------------------------------------------------------------------------

QString TextResposta(const tZ72Opcions& parOpcions, const char* parNom);
// A whole-number answer: true with the number (an empty answer is 0 when parBuitEsZero); false for
// anything else, which then never reaches a statement.
bool EnterResposta(const tZ72Opcions& parOpcions, const char* parNom, qint64& parValor, bool parBuitEsZero = false);
// A date answer (a date, or a text "dd/MM/yy" or "dd/MM/yyyy"); invalid when empty or unreadable.
QDate DataRespostaRebuts(const tZ72Opcions& parOpcions, const char* parNom);
// A text answer as an SQL constant written by the data layer (quotes doubled).
QString ConstantSQL(const QString& parText);

// The working date of the user (today without a session).
QDate DataTreballRebuts();
// The company setting of the context (empty without context).
QString ValorEmpresa(tZ72DadesDeThread* parThread, const char* parCamp);
// The text of id in report language parIdioma (1 to 3; 0 the interface language), or parReserva.
QString TextIdiomaInforme(int parIdioma, int parId, const char* parReserva);

// --- Report functions --------------------------------------------------------------------------

// The bank description stored with the remittance dialog's answers of that bank (identifier
// parPrefix + the first two characters of parRemesa, padded with "0"), for the user; empty when
// nothing or an empty description is stored. The stored document is read with no document type
// declaration allowed (no entity is ever expanded or fetched).
QString DescripcioBancRemesa(const QString& parPrefix, const QString& parRemesa, tZ72DadesDeThread* parThread);
// Registers "NOM_REM_CB" (customer remittances) or "NOM_REM_PA" (supplier payment remittances).
void RegistraFuncioNOM_REM_CB(tLLInforme& parInforme);
void RegistraFuncioNOM_REM_PA(tLLInforme& parInforme);
// Registers "FORMPAG": the printed wording of the row's R_FOR_PAGO in the report's language.
void RegistraFuncioFORMPAG(tLLInforme& parInforme);
// Registers "F_FACTURA" and "FORMATA" of the commercial library when missing.
void RegistraFuncionsComercials(tLLInforme& parInforme, bool parFactura, bool parFormata);

// --- Per-record language -----------------------------------------------------------------------

// The language of a row: its own (1 to 3) when the company prints in several languages, else the
// report's predefined one.
int IdiomaDelRegistre(bool parIdiomesEmpresa, const QVariant& parIdiomaFila, int parPredefinit);
// Registers "IDIOMA_PREDEFINIDO" with the report's language and installs the hook that sets the
// report's language at every row from the row's C_IDIOMA.
void InstallaIdiomaPerRegistre(tLLInforme& parInforme);

// --- Working tables ----------------------------------------------------------------------------

// The report's statement (the option "SQL" or the report's own text) with its placeholders
// substituted as the engine does, and adapted to the document's engine.
QString SQLInformeSubstituida(tLLInforme& parInforme, const QString& parSQL);
// Creates the working table on the report's local connection (replacing one of that name), or
// nullptr with the reason in the report's errors.
MemoryTable* CreaTaulaTreball(tLLInforme& parInforme, const tZ72DefTaula& parDef);
// Points the report at a working table: it reads the rows in the order they were added.
void LlegeixDeTaulaTreball(tLLInforme& parInforme, MemoryTable& parTaula);
// The engine's text types of the values a query gives.
QVariant ValorPerTaula(const QVariant& parValor);

// --- Formats -----------------------------------------------------------------------------------

// The built-in format of that name into a new document tied to the context; nullptr when missing.
std::unique_ptr<tLLDocument> CarregaFormatRebuts(const QString& parNom, tZ72DadesDeThread* parThread);
// Prints a document with those answers to a PDF file (every page); false when nothing could be
// printed.
bool ImprimeixAPdf(tLLDocument& parDocument, dal::Connection& parConnexio, const tZ72Opcions& parRespostes,
                   const QString& parFitxer);

// Colour of titles and information boxes of the receipt reports.
inline constexpr int ColorInformesCobraments = 358917;
