#include "Z72.LlistesDef.h"

void tZ72LISRDef::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista&, tZ72Opcions&, tZ72Printer*, QIODevice*, dal::Connection*,
                                              QPainter*)
{
}
void tZ72LISRDef::PreparaDocument(tZ72DestiLlista, tLLDocument*&, const tZ72Opcions&) {}
bool tZ72LISRDef::GravaDocumentUsuari(tZ72DadesDeThread*, tLLDocument&, const QString&, const QString&, QString*) { return false; }
void tZ72LISRDef::ImprimeixDocument(tLLDocument*, tZ72Opcions&, tZ72Printer&) {}
void tZ72LISRDef::DespresExecutarDocument(QWidget*, tZ72Opcions&) {}
bool tZ72LISRDef::Previ(tLLComponent&) { return true; }
int tZ72LISRDef::ObreConstructorExpressions(tZ72Opcions&) { return 0; }
void tZ72LISRDef::PreparaOpcionsPerEnvioSerie(int, tZ72Opcions&, dal::Query*) {}
void tZ72LISRDef::ExecutaDocument(const tZ72ClasseLlista&, tZ72DestiLlista&, tZ72Opcions&, tZ72Printer*, QIODevice*,
                                  dal::Connection*, QPainter*)
{
}
void tZ72LISRDef::ContinuaPreviewAnterior(const tZ72ClasseLlista&) {}
QString tZ72LISRDef::PreguntaIntervalPagines() { return QStringLiteral("#"); }
tZ72NomDocumentLlista AnalitzaNomDocument(const QString&, const QString&, const tZ72Opcions&) { return {}; }
void tZ72LISRDef::ExecutaBoto(QObject*, tZ72Opcions&, tZ72Printer*) {}
int tZ72LISRDef::DonaZonaFocus() const { return ZonaCap; }
QString tZ72LISRDef::NomCalculatInforme() const { return {}; }
void tZ72LISRDef::fPreparaBotons(tModificacionsAFerAControls& m) { tZ72DialegDEF::fPreparaBotons(m); }
void tZ72LISRDef::AplicaBotons(const tModificacionsAFerAControls& m) { tZ72DialegDEF::AplicaBotons(m); }
