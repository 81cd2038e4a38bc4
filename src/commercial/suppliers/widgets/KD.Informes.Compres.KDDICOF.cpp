/*
 * Describes the purchases journal to the report window and hands its preparation to tKDDICO_B.
 * Options marked CridatDesdeMantenimentPRO, as MostraDiariCompresProveidor sends them, yield only
 * constants and a fixed list name; otherwise the full set of questions is built. A question's name
 * is also the key of its answer, so names such as "Serie" and "NumeroProveedor" must agree between
 * the definition, the change notification and the options passed in.
 */
#include "KD.Informes.Compres.KDDICOF.h"

#include "KD.Informes.Compres.KDDICO.h"
#include "KD.Proveidors.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Llistat.h"

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString().trimmed(); }

tZ72DialegDefObjecteFormulari Pregunta(tZ72DialegDefTipusObjecte parTipus, const char* parNom, int parText)
{
    // Base of the other question builders: the text id travels in Tag, and the suppliers' frame
    // colour is applied here once.
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = parTipus;
    q.Name = QString::fromLatin1(parNom);
    q.Tag = parText;
    q.Color = TColor(ColorMarcsProveidors);
    return q;
}

tZ72DialegDefObjecteFormulari Constant(const char* parNom, const QVariant& parValor)
{
    // A constant asks nothing, hence text 0; it carries a value in among the answers.
    tZ72DialegDefObjecteFormulari q = Pregunta(tZ72DialegDefTipusObjecteValorConstant, parNom, 0);
    q.ValorPredefinit = parValor;
    return q;
}

tZ72DialegDefObjecteFormulari NomLlistat(const QString& parCalcul)
{
    // The calculation may be a plain list name or a conditional expression; DefineixPreguntes uses
    // both.
    tZ72DialegDefObjecteFormulari q = Pregunta(tZ72DialegDefTipusObjecteCalculNomLlistat, "", 0);
    q.Name.clear();
    q.CalculNomInforme = parCalcul;
    return q;
}

// An invalid date becomes an empty text, so the field starts blank instead of showing a false
// date.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

}  // namespace

TKDDICOF::TKDDICOF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDDICOF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // Empty options lack the supplier window's mark, so this form leads to the full questions.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDDICOF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    if (Opcio(c, "CridatDesdeMantenimentPRO") == QLatin1String("S")) {
        // The supplier is not defined as a question here: its number is already in the options
        // under NumeroProveedor.
        r << Constant("DescripcionDocumento", c.fBuscaValorOpcio(QStringLiteral("TituloDocumento")))
          << Constant("{PreviewBotonDefinirListaDesactivado}", QStringLiteral("S"))
          << NomLlistat(QString::fromLatin1(NomLlistatDiariCompresProveidor));
        return r;
    }
    QDate primera, ultima;
    // Series "A" matches the default of the Serie question below, so the proposed final date
    // belongs to the series first shown. Only ultima is used; the initial date comes from the
    // fiscal year.
    DonaDatesFacturesCompra(QStringLiteral("A"), QString(), parThread, primera, ultima);
    // Without a thread, or with a setting that is not a number, this is 0 and the current year is
    // used instead. A fiscal year of 2024 proposes 01/01/24.
    const int exercici = parThread ? parThread->ValorINI(QStringLiteral("I_EJERCIC")).toInt() : 0;
    r << Pregunta(tZ72DialegDefTipusObjecteTitol, "", 43800);
    auto ordre = Pregunta(tZ72DialegDefTipusObjecteRadioGroup, "Orden", 43801);
    ordre.TexteLabelSenseTag = QStringLiteral("Orden$Proveedor$Departamento");
    // These results pair by position with the choices above: 0 is supplier and 1 is department.
    // The two formulas further down test the same index, so reordering the choices means changing
    // them too.
    ordre.ValorsResultatRadiooCombo = QStringLiteral("0$1");
    ordre.ItemIndexPredefinitRadiooCombo = 0;
    ordre.NoMostrarACondiciones = true;
    r << ordre;
    auto serie = Pregunta(tZ72DialegDefTipusObjectePreg, "Serie", 43802);
    serie.TipusPreg = tZ72PregSeriesAmbN;
    serie.TipusInicialitzacioPreg = tZ72iValorActual;
    serie.ValorPredefinit = QStringLiteral("A");
    serie.TeValidacioEspecial = true;
    r << serie;
    auto inicial = Pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Inicial", 43803);
    inicial.TipusEdit = tData;
    inicial.ValorPredefinit = Data(QDate(exercici > 0 ? exercici : QDate::currentDate().year(), 1, 1));
    r << inicial;
    auto final_ = Pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Final", 43804);
    final_.TipusEdit = tData;
    final_.ValorPredefinit = Data(ultima);
    final_.CoordenadaX = 403;
    // A blank must be accepted, because ultima may be invalid and then the proposed text is empty.
    final_.AdmetBuit = true;
    r << final_;
    auto proveidor = Pregunta(tZ72DialegDefTipusObjectePreg, "NumeroProveedor", 43805);
    proveidor.TipusPreg = tZ72PregKDPRO;
    proveidor.TipusInicialitzacioPreg = tZ72iTodos;
    proveidor.AdmetBuit = true;
    proveidor.TeValidacioEspecial = true;
    r << proveidor;
    auto departament = Pregunta(tZ72DialegDefTipusObjectePreg, "Departamento", 43806);
    departament.TipusPreg = tZ72PregKDDepartament;
    departament.TipusInicialitzacioPreg = tZ72iTodos;
    departament.AdmetBuit = true;
    // The department can be answered only when the journal is ordered by department.
    departament.FormulaEnabled = QStringLiteral("(Orden.ItemIndex=1)");
    r << departament;
    auto totals = Pregunta(tZ72DialegDefTipusObjecteCheckBox, "Solo_Totales", 43807);
    totals.CheckBoxValorPredefinitNoChecked = true;
    totals.ValorsResultatChecked_NoChecked = QStringLiteral("true$false");
    r << totals;
    // The expression reads condition, "$", name when true, "#", name when false. Order 1 picks the
    // department list and order 0 the supplier list.
    r << NomLlistat(QStringLiteral("(Orden.ItemIndex=1)$%1#%2")
                        .arg(QString::fromLatin1(NomLlistatDiariCompresDepartament), QString::fromLatin1(NomLlistatDiariCompres)));
    return r;
}

bool TKDDICOF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class goes first, and its refusal ends the notification before any date is touched.
    if (!tZ72LISRDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    // Only a change of series moves the date; a new supplier on its own leaves it as it is.
    if (parControl == nullptr || parControl->objectName().compare(QLatin1String("Serie"), Qt::CaseInsensitive) != 0)
        return true;
    QDate primera, ultima;
    DonaDatesFacturesCompra(Opcio(parRespostes, "Serie"), Opcio(parRespostes, "NumeroProveedor"), parThread, primera, ultima);
    // With no last invoice, the final date already answered is kept rather than blanked.
    if (ultima.isValid())
        parCanvis.fPosaValorOpcio(QStringLiteral("Fecha_Final"), Data(ultima));
    return true;
}

bool TKDDICOF::Previ(tLLComponent& parComponent)
{
    // The back end needs the report's options, which only a tLLInforme carries here; other
    // components are accepted untouched.
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    return tKDDICO_B::Previ(parComponent, informe->Opcions);
}

void MostraDiariCompresProveidor(int parProveidor, const QString& parTitol)
{
    tZ72Opcions o;
    // This mark selects the short branch of DefineixPreguntes, where TituloDocumento comes back as
    // the constant DescripcionDocumento.
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRO"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("NumeroProveedor"), parProveidor);
    o.fPosaValorOpcio(QStringLiteral("{PreviewDirecto}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), parTitol);
    MostraLlistat(ClasseLlista<TKDDICOF>(), OperacioDiariCompres, 1143, o);
}
