// The run of a report definition: options defaulted from the user's printer settings, the document read
// from DOCUMENTOS or the built-in archive, and its output to each destination.
#include "Z72.LlistesDef.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.Destins.h"
#include "Z72.LlistesDef.Mestres.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <memory>

// When set, its answer replaces the real keyboard in ControlPremut, which is how a test can
// simulate a held Ctrl key.
std::function<bool()> OnTeclaControlPremuda;

namespace {

// Decodes the literal as UTF-8, so accented Spanish texts come out right whatever the system's
// code page.
QString L(const char* s) { return QString::fromUtf8(s); }

// Null while the global object does not exist; the helpers below and the runs test for that.
tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// Reads a column of the user's row. Without a main thread the answer is an invalid QVariant, which
// later reads as an empty text or as 0.
QVariant ValorUsuari(const QString& parCamp)
{
    tZ72DadesDeThread* t = ThreadPrincipal();
    return t ? t->ValorUSU(parCamp) : QVariant();
}

// The same for the company's row, from which the letterheads are read.
QVariant ValorEmpresa(const QString& parCamp)
{
    tZ72DadesDeThread* t = ThreadPrincipal();
    return t ? t->ValorINI(parCamp) : QVariant();
}

bool ControlPremut()
{
    // The hook goes first. Otherwise the system is asked for the state of the keys at this moment,
    // not the state at the last event the program handled.
    if (OnTeclaControlPremuda)
        return OnTeclaControlPremuda();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }
// A missing option is never equal to a value, so asking for "N" answers false when nothing was
// set. Case is ignored: "s" matches "S".
bool OpcioEs(const tZ72Opcions& o, const char* nom, const char* valor)
{
    return o.ExisteixOpcio(L(nom)) && Opcio(o, nom).compare(L(valor), Qt::CaseInsensitive) == 0;
}

// The integer a text begins with (blanks skipped); 0 when it has none.
int EnterDelText(const QString& parText)
{
    // Example: " 12 abc" is trimmed to "12 abc", the index stops at 2 and the result is 12. A lone
    // sign, or a number too large for int, gives 0 because toInt fails.
    const QString t = parText.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

// An information message of the report engine's, with the progress window moved aside first.
void Missatge(int parNumText)
{
    AmagaFinestraOperacioEnProces();
    MostraMissatgeLlistats(parNumText, 2, 4, 2, 100);
}

// Same purpose as Missatge, for a text that has no number in the engine's list, such as one built
// with a file name or an error.
void MissatgeText(const QString& parText)
{
    AmagaFinestraOperacioEnProces();
    MostraMissatge(parText, 2, 4, 0, QString(), 2);
}

// The connection a document's SQL runs on: the one for user-written SQL of the open company (its
// reach set by the engine's grants). Without a company, the company connection as it is (closed); a
// company whose connection for user SQL cannot be opened stops the run with the reason.
bool ConnexioConsultesDocument(tZ72DadesDeThread& parThread, dal::Connection*& parConnexio)
{
    if (!parThread.ConnexioEmpresa().Connected()) {
        parConnexio = &parThread.ConnexioEmpresa();
        return true;
    }
    // On failure parConnexio is left null and the user has already seen the reason, so callers
    // just mark the run as not printed and stop.
    QString error;
    parConnexio = ConnexioConsultesUsuari(parThread, &error);
    if (parConnexio == nullptr)
        MissatgeText(error);
    return parConnexio != nullptr;
}

// The run object: carries one run through the progress window.
struct ExecucioLlista {
    // Desti and Opcions belong to this object: the run changes them here, and ExecutaDocument
    // reads them once the progress window has closed.
    tZ72DestiLlista Desti = tZ72DestiLlistaImpressora;
    tZ72Opcions Opcions;
    // This pointer and the three after it are borrowed from the caller and must stay valid until
    // the run ends.
    tZ72Printer* Impressora = nullptr;
    QIODevice* StreamDesti = nullptr;
    QPainter* Canvas = nullptr;
    dal::Connection* Connection = nullptr;
    // Owned here and kept between passes, so the second pass that writes a mail PDF uses the same
    // definition object.
    std::unique_ptr<tZ72LISRDef> Objecte;

    void ExecutaAmbParametres()
    {
        // Desti and Opcions go in by reference. This is how a preview that ends with the mail
        // button reports its new destination.
        Objecte->ExecutaDocumentSenseOpEnPro(Desti, Opcions, Impressora, StreamDesti, Connection, Canvas);
    }
};

void ExecutaSotaFinestra(ExecucioLlista& parRun)
{
    // Exports and mails ask for the Cancel button by themselves; other destinations get it when
    // the option says "S".
    const bool cancel = parRun.Desti == tZ72DestiLlistaExporta || parRun.Desti == tZ72DestiLlistaCorrespondencia
                        || OpcioEs(parRun.Opcions, "{BotonCancelarEnOpEnPro}", "S");
    // The lambda holds parRun by reference, so the object must live until this call returns;
    // ExecutaDocument keeps it on its stack for that time.
    ExecutaOperacioEnProcesLlistats(parRun.Opcions.fBuscaValorOpcio(L("DescripcionDocumento")).toString(), 111, cancel ? 8 : 0,
                                    [&parRun](TZ72OENPRF&) { parRun.ExecutaAmbParametres(); });
}

// The printer of the user's setting: 1-3 the user's printers, 4-6 the kitchen printers.
std::unique_ptr<tZ72Printer> ImpressoraUsuari(int parNumero)
{
    // Starts with the columns of printer 1. A number outside 2 to 6 falls back to 1 below, so 9
    // gives the first printer with its bin and colour.
    QString columna = L("U_I_NOMBRE");
    QString sufix;
    switch (parNumero) {
    case 2: columna = L("U_I_NOMBRE_2"); sufix = L("_2"); break;
    case 3: columna = L("U_I_NOMBRE_3"); break;
    case 4: columna = L("U_I_ELA1"); break;
    case 5: columna = L("U_I_ELA2"); break;
    case 6: columna = L("U_I_ELA3"); break;
    default: parNumero = 1; break;
    }
    auto imp = std::make_unique<tZ72Printer>(&ImpressoraPrograma().Servei());
    // A blank name activates nothing, and the printer stays as it was constructed.
    const QString nom = ValorUsuari(columna).toString().trimmed();
    if (!nom.isEmpty())
        imp->ActivaImpressora(nom);
    // Bin and colour are applied for printers 1 and 2 alone; for 3 to 6 just the name is used. The
    // suffix is empty for 1 and "_2" for 2, which selects the matching columns.
    if (parNumero == 1 || parNumero == 2) {
        const int safata = ValorUsuari(L("U_I_BANDEJA") + sufix).toInt();
        if (safata != 0)
            imp->SelectPaperBin(safata);
        if (imp->SoportaColor())
            imp->ActivaColor(ValorUsuari(L("U_I_COLOR") + sufix).toString() == L("S"));
    }
    return imp;
}

// Progress of a page loop; false when the user pressed Cancel.
bool RefrescaProgres(tLLDocument& parDoc, const tZ72Opcions& parOpcions, bool parPDF, int parPlana)
{
    // A missing option counts like "N": there is no window to refresh, so the loop goes on and
    // cannot be cancelled from here.
    if (!parOpcions.ExisteixOpcio(L("{MostrarOperacionEnProceso}")) || OpcioEs(parOpcions, "{MostrarOperacionEnProceso}", "N"))
        return true;
    TZ72OENPRF* f = FinestraOperacioEnProcesActual();
    if (f == nullptr)
        return true;
    // The flag is tested before and after the events are processed: first for an earlier click,
    // then for one that arrives during processEvents below.
    if (f->PolsatCancelar)
        return false;
    // A PDF shows the page just written; the other exports show the number of lines exported so
    // far.
    if (f->Texto) {
        if (parPDF)
            f->Texto->setText(TexteOId(113) + QLatin1Char(' ') + QString::number(parPlana));
        else
            f->Texto->setText(TexteOId(121).arg(parDoc.ExportNumLineaExportada));
    }
    // The page loop runs on the interface thread, so without this call the window would neither
    // repaint nor notice a click on Cancel.
    QCoreApplication::processEvents();
    return !f->PolsatCancelar;
}

// Prints the pages of an export; false when the user cancelled.
bool BuclePlanes(tLLDocument& parDoc, const tZ72Opcions& parOpcions, bool parPDF)
{
    // The document chooses the page order; -1 means that no page is left. Cancel is looked at
    // after a page has been printed, so a page is not cut in the middle.
    int plana = parDoc.DonaSeguentPlanaaImprimir();
    while (!parDoc.EstaTotImpres() && plana != -1) {
        parDoc.ImprimirPlana(plana, nullptr, nullptr);
        if (!RefrescaProgres(parDoc, parOpcions, parPDF, plana))
            return false;
        plana = parDoc.DonaSeguentPlanaaImprimir();
    }
    return true;
}

}  // namespace

// ---- Document names ----

tZ72NomDocumentLlista AnalitzaNomDocument(const QString& parNomDocument, const QString& parPrograma2,
                                          const tZ72Opcions& parOpcions)
{
    // Splits a document name into the group and name that are its key in DOCUMENTOS. The prefix
    // comparisons use fixed lengths, so they can match only when parPrograma2 has two characters.
    tZ72NomDocumentLlista r;
    const QString& n = parNomDocument;
    if (n.left(8) == parPrograma2 + L("_PROG_") && n.size() >= 8) {
        r.Forma = tZ72NomDocumentLlista::ProgramatUsuari;
        // p: the first "_" of characters 9 onward followed by "_" (1-based within that part).
        const QString resta = n.mid(8) + QLatin1Char('_');
        // Example: "WB_PROG_L123_Ventas" with program "WB" leaves "L123_Ventas_", so p is 5, the
        // group is the first 12 characters, "WB_PROG_L123", and the name from index 13 is
        // "Ventas". The "_" added at the end guarantees a match when the name has no further
        // underscore; the whole name is then the group.
        const int p = int(resta.indexOf(QLatin1Char('_'))) + 1;
        r.Grup = n.left(p + 7);
        r.Nom = n.mid(13, 100);
        r.Tipus = n.size() > 8 ? n[8] : QChar();
        r.MiraDocumentos = true;
    } else if (n.left(7) == parPrograma2 + L("_FMT_") && n.size() >= 7) {
        r.Forma = tZ72NomDocumentLlista::FormatModificat;
        // Example: "WB_FMT_L123Ventas" gives group "WB_FMT_L123" (7 characters of prefix plus 4)
        // and name "Ventas".
        r.Grup = n.left(11);
        r.Nom = n.mid(11, 100);
        r.Tipus = QLatin1Char('L');
        r.MiraDocumentos = true;
    } else {
        r.Forma = tZ72NomDocumentLlista::Integrat;
        r.Tipus = QLatin1Char('*');
        // A built-in report is also looked up in DOCUMENTOS, since a stored version may replace
        // it, unless the run refuses modified formats.
        r.MiraDocumentos = !OpcioEs(parOpcions, "{NoUsarFormatoModificado}", "s");
        const QString grup = parOpcions.fBuscaValorOpcio(L("{NombreGrupoAlQuePerteneceElListado}")).toString();
        // The group named by the option is taken as the beginning of the document name: group
        // "Factura" and document "FacturaCliente" leave the name "Cliente". A blank group counts
        // as none.
        if (parOpcions.ExisteixOpcio(L("{NombreGrupoAlQuePerteneceElListado}")) && !grup.trimmed().isEmpty()) {
            r.Grup = grup;
            r.Nom = n.mid(grup.size(), 100).trimmed();
        } else {
            r.Grup = n;
            // Drops at most two digits from the end to form the group: "Albaran12" gives
            // "Albaran", while "Albaran123" gives "Albaran1". The name keeps its digits.
            for (int i = 0; i < 2 && !r.Grup.isEmpty() && r.Grup.back().isDigit(); ++i)
                r.Grup.chop(1);
            r.Nom = n;
        }
    }
    return r;
}

// ---- The run by class ----

void tZ72LISRDef::ExecutaDocument(const tZ72ClasseLlista& parClasse, tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                  tZ72Printer* parImpressora, QIODevice* parStreamDesti, dal::Connection* parConnection,
                                  QPainter* parCanvas)
{
    // An empty class has nothing to create, so the call ends with parDesti and parOpcions
    // untouched.
    if (parClasse.EsBuida())
        return;
    // 1. Ctrl held: the print dialog.
    if (ControlPremut())
        parOpcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    // 2. Which of the user's printers the settings come from.
    QString sufix;
    // Printers are compared by index, not by name. The first setting wins when both name the same
    // printer, and a printer that matches neither uses the first printer's columns.
    if (parImpressora != nullptr) {
        const int index = parImpressora->PrinterIndex();
        const QString nom1 = ValorUsuari(L("U_I_NOMBRE")).toString();
        const QVariant nom2 = ValorUsuari(L("U_I_NOMBRE_2"));
        if (index == parImpressora->BuscaPrinterIndexImpressora(nom1))
            sufix.clear();
        else if (nom2.isValid() && !EsVariantNull(nom2) && index == parImpressora->BuscaPrinterIndexImpressora(nom2.toString()))
            sufix = L("_2");
    }
    // An explicit number overrides the match above: 2 takes the "_2" columns and other values take
    // the first ones.
    if (parOpcions.ExisteixOpcio(L("{NumeroImpresoraDefUsu}")))
        sufix = parOpcions.fBuscaValorOpcio(L("{NumeroImpresoraDefUsu}")).toInt() == 2 ? L("_2") : QString();
    // 3. Defaults from the user's row.
    auto defecte = [&](const char* opcio, const QVariant& valor) {
        if (!parOpcions.ExisteixOpcio(L(opcio)))
            parOpcions.fPosaValorOpcio(L(opcio), valor);
    };
    // Options the caller has already set are kept; the user's row fills just the missing ones.
    defecte("{NumeroIdioma}", ValorUsuari(L("U_I_IDIOMA") + sufix));
    defecte("{Pautado}", ValorUsuari(L("U_I_PAUTA") + sufix));
    // The sense is reversed: the option asks for a blank letterhead, while the column says "S"
    // when the user wants it printed. A missing user row reads as empty text and so also gives a
    // blank letterhead.
    if (!parOpcions.ExisteixOpcio(L("{MembreteEnBlanco}")) && ValorUsuari(L("U_I_MEMBR") + sufix).toString() != L("S"))
        parOpcions.fPosaValorOpcio(L("{MembreteEnBlanco}"), L("S"));
    // The column is read as text and its leading number is taken: "3 Manual" gives 3.
    defecte("{NumeroBandeja}", EnterDelText(ValorUsuari(L("U_I_BANDEJA") + sufix).toString()));

    // 4. Printer, serialised export and runs without the progress window go straight on.
    if (parDesti == tZ72DestiLlistaImpressora || parDesti == tZ72DestiLlistaExportaSerialitzat
        || OpcioEs(parOpcions, "{MostrarOperacionEnProceso}", "N")) {
        // The caller's own destination and options go in by reference, so changes reach the caller
        // without the copying of step 8. Steps 5 to 8 are skipped.
        std::unique_ptr<tZ72LISRDef> o(parClasse.CreaObjecte(nullptr));
        o->ExecutaDocumentSenseOpEnPro(parDesti, parOpcions, parImpressora, parStreamDesti, parConnection, parCanvas);
        return;
    }
    // 5. Under the progress window.
    if (!parOpcions.ExisteixOpcio(L("{MostrarOperacionEnProceso}")))
        parOpcions.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("S"));
    // The options are copied into the run, so until step 8 parOpcions still holds the values from
    // before it.
    ExecucioLlista run;
    run.Desti = parDesti;
    run.Opcions = parOpcions;
    run.Impressora = parImpressora;
    run.StreamDesti = parStreamDesti;
    run.Canvas = parCanvas;
    run.Connection = parConnection;
    run.Objecte.reset(parClasse.CreaObjecte(nullptr));
    ExecutaSotaFinestra(run);
    // 6. The preview turned into mail: the pages to send, then the PDF.
    if (run.Desti == tZ72DestiLlistaCorrespondencia && parDesti != tZ72DestiLlistaCorrespondencia) {
        // The first pass showed the preview and wrote no PDF. The answer "#" skips the second
        // pass; an empty answer leaves the range option as it was.
        const QString interval = PreguntaIntervalPagines();
        if (interval != L("#")) {
            if (!interval.isEmpty())
                run.Opcions.fPosaValorOpcio(L("{ImprimirRangoPaginas}"), interval);
            ExecutaSotaFinestra(run);
        }
    }
    // 7. A mail PDF goes to the correspondence window.
    const QString pdf = Opcio(run.Opcions, "{NombreFicheroTemporalCorrespondencia}");
    // The file name is blank when the PDF was cancelled, had no content or could not be created,
    // because the run clears the option in those cases. No mail is then opened.
    if (run.Desti == tZ72DestiLlistaCorrespondencia && !pdf.isEmpty()) {
        // The caller's description is the fallback; the description the run ended with replaces it
        // whenever it is not empty.
        QString assumpte = Opcio(parOpcions, "DescripcionDocumento");
        const QString descripcioRun = Opcio(run.Opcions, "DescripcionDocumento");
        const int tag = run.Opcions.fBuscaValorOpcio(L("{TagDescripcionDocumento}")).toInt();
        const int idioma = run.Opcions.fBuscaValorOpcio(L("{IdiomaDestinatarioCorrespondencia}")).toInt();
        if (tag != 0 && idioma != 0) {
            // The recipient's language library is not part of this program: the run's description stands.
            if (!descripcioRun.isEmpty())
                assumpte = descripcioRun;
        } else if (!descripcioRun.isEmpty()) {
            assumpte = descripcioRun;
        }
        tZ72EnviamentCorrespondencia m;
        m.Assumpte = assumpte;
        tZ72AdjuntCorrespondencia a;
        a.Nom = assumpte;
        a.UsuariPotEsborrar = true;
        // Spaces in the attachment's visible name become underscores: subject "Factura 12" is sent
        // as "Factura_12.pdf". The file on disk keeps its temporary name.
        a.Fitxers.append({pdf, true, QString(assumpte).replace(QLatin1Char(' '), QLatin1Char('_')) + L(".pdf")});
        m.Adjunts.append(a);
        for (const char* clau : {"{TablaDestinatarioCorrespondencia}", "{NumeroDestinatarioCorrespondencia}"})
            if (run.Opcions.ExisteixOpcio(L(clau)))
                parOpcions.fPosaValorOpcio(L(clau), run.Opcions.fBuscaValorOpcio(L(clau)));
        // A missing, invalid or null number means no recipient, -1. A text gives its leading
        // integer, so "45 bis" is 45 and a text without digits is 0. Other types are converted,
        // and a failed conversion gives -1.
        const QVariant num = run.Opcions.fBuscaValorOpcio(L("{NumeroDestinatarioCorrespondencia}"));
        if (!run.Opcions.ExisteixOpcio(L("{NumeroDestinatarioCorrespondencia}")) || !num.isValid() || EsVariantNull(num))
            m.NumDestinatari = -1;
        else if (num.typeId() == QMetaType::QString)
            m.NumDestinatari = EnterDelText(num.toString());
        else {
            bool ok = false;
            m.NumDestinatari = num.toInt(&ok);
            if (!ok)
                m.NumDestinatari = -1;
        }
        // Without a main thread the table number keeps its default of -1.
        if (tZ72DadesDeThread* t = ThreadPrincipal())
            m.NumTaula = t->QuinaTaulaEs(Opcio(run.Opcions, "{TablaDestinatarioCorrespondencia}"));
        if (DestinsLlista().EnviaCorrespondencia) {
            DestinsLlista().EnviaCorrespondencia(m);
            // Set in the run's options, not in parOpcions, because step 8 overwrites the latter.
            run.Opcions.fPosaValorOpcio(L("{CierraVentanaLista}"), L("S"));
        } else {
            // With no correspondence window the PDF stays on disk, and the message tells the user
            // its path.
            MissatgeText(TexteDestiNoDisponible(tZ72DestiLlistaCorrespondencia) + L("\nEl documento se ha guardado en ") + pdf);
        }
    }
    // 8. What the run ended with.
    parDesti = run.Desti;
    // Carries the run's marks back to the caller, among them {Listado_No_Ha_Impreso}, by which the
    // caller can tell that nothing was printed.
    parOpcions = run.Opcions;
}

void tZ72LISRDef::ContinuaPreviewAnterior(const tZ72ClasseLlista& parClasse)
{
    // Nothing to continue without a kept window, and no object can be made from an empty class.
    if (!ExisteixGLOB() || GLOB().FinestraPreview() == nullptr || parClasse.EsBuida())
        return;
    std::unique_ptr<tZ72LISRDef> o(parClasse.CreaObjecte(nullptr));
    tZ72DestiLlista desti = tZ72DestiLlistaPantallaConinuaUltimLlistat;
    // Empty options and null pointers are enough here: the kept preview brings its own document,
    // already prepared with its printer and connection.
    tZ72Opcions opcions;
    o->ExecutaDocumentSenseOpEnPro(desti, opcions, nullptr, nullptr, nullptr, nullptr);
}

// ---- The base production of the document ----

void tZ72LISRDef::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                              QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas)
{
    // The global window is stored as a QObject; the cast gives null when there is none or when it
    // does not implement the preview interface.
    tZ72PreviewLlista* previewGuardada =
        ExisteixGLOB() ? dynamic_cast<tZ72PreviewLlista*>(GLOB().FinestraPreview()) : nullptr;
    // 1.
    if (parDesti == tZ72DestiLlistaPantallaConinuaUltimLlistat && previewGuardada == nullptr)
        return;
    const QString nomDocument = Opcio(parOpcions, "NombreDocumento");
    // A run without a document name ends silently, with no message or mark. A name of one space is
    // not empty and passes; it stands for a document with no format to read.
    if (parDesti != tZ72DestiLlistaPantallaConinuaUltimLlistat && nomDocument.isEmpty())
        return;
    tZ72DadesDeThread* thread = ThreadPrincipal();

    // The printer outlives the document that points at it: declared first, freed last (the document's
    // destructor still asks its printer whether a job is open).
    std::unique_ptr<tZ72Printer> impressoraPropia;
    std::unique_ptr<tLLDocument> document;
    // May be replaced below by the connection for user-written SQL, but just when the caller gave
    // none.
    dal::Connection* connexio = parConnection;
    tZ72Printer* impressora = parImpressora;
    // Becomes true when the document is handed over for printing; from then on this method must
    // not touch it, as it may already be gone.
    bool documentPerLaCua = false;

    if (parDesti != tZ72DestiLlistaPantallaConinuaUltimLlistat) {
        // 2. The document, with the definition that drives it.
        document = std::make_unique<tLLDocument>();
        document->ThreadZ72Ptr = thread;
        if (!Classe().EsBuida()) {
            // A second definition object, owned by the document. A queued or kept document
            // outlives the object this method runs on, so its Previ callback must not point at
            // "this".
            tZ72LISRDef* def = Classe().CreaObjecte(nullptr);
            document->ClasseDefLlista.reset(def);
            document->Previ = [def](tLLComponent& c) { return def->Previ(c); };
        }
        // 3. The user's printer when none is given.
        if (impressora == nullptr) {
            int n = 1;
            if (parOpcions.ExisteixOpcio(L("{NumeroImpresoraDefUsu}")))
                n = parOpcions.fBuscaValorOpcio(L("{NumeroImpresoraDefUsu}")).toInt();
            // The smart pointer keeps the printer alive until the method ends; impressora is a
            // plain pointer to it or to the caller's.
            impressoraPropia = ImpressoraUsuari(n);
            impressora = impressoraPropia.get();
        }
        // 4. The stored or built-in document.
        const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : QString();
        const tZ72NomDocumentLlista nd = AnalitzaNomDocument(nomDocument, programa2, parOpcions);
        QByteArray text;
        bool trobat = false;
        // Without a connected common connection the search is skipped and the built-in archive is
        // used.
        if (nd.LlegeixDocumentos() && thread && thread->ConnexioComuLlistats() && thread->ConnexioComuLlistats()->Connected()) {
            dal::Query q(*thread->ConnexioComuLlistats(),
                         L("SELECT * FROM DOCUMENTOS\r\nWHERE (D_GRUPO=:pD_GRUPO) AND (D_NOMBRE=:pD_NOMBRE)"));
            q.SetParam(L("pD_GRUPO"), nd.Grup);
            q.SetParam(L("pD_NOMBRE"), nd.Nom);
            // Just the first matching row is read. A failed query counts as not found, and the
            // built-in format is then tried.
            if (q.Open() && !q.Eof()) {
                trobat = true;
                text = q.Value(L("D_DOCUMENTO")).toString().toLatin1();
            }
        }
        // The one-space name reads no format, letterhead or questions; it just needs a connection,
        // which the else branch obtains.
        if (nomDocument != L(" ")) {
            if (!trobat) {
                // A user-programmed report missing from DOCUMENTOS falls back to its base format,
                // the first 12 characters: "WB_PROG_L123_Ventas" looks for "WB_PROG_L123". Other
                // names are looked up whole.
                const QString master = nd.Forma == tZ72NomDocumentLlista::ProgramatUsuari ? nomDocument.left(12) : nomDocument;
                if (!DonaStreamLlistatMaster(master, text)) {
                    parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
                    MissatgeText(L("No se encuentra el formato del listado \"%1\".").arg(master));
                    return;
                }
            }
            // Asked for after the format has been found, so a wrong name is reported before a
            // connection is tried. A connection given by the caller is used as it is.
            if (connexio == nullptr && thread && !ConnexioConsultesDocument(*thread, connexio)) {
                parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
                return;
            }
            // The company's own letterhead comes first; when it is blank, the built-in one for the
            // program is used.
            QByteArray membretes = ValorEmpresa(L("I_MEMBRETE")).toString().toUtf8();
            if (membretes.trimmed().isEmpty())
                DonaStreamLlistatMaster(programa2 == L("WB") ? L("WBMembreteMasterLis") : L("Z72MembreteMasterLis"), membretes);
            QByteArray membreteRTF;
            // The option's presence is what counts, not its value: even "N" leaves the RTF
            // letterhead out.
            const bool ambRTF = !parOpcions.ExisteixOpcio(L("{NoSubstituirCabeceraRTF}"));
            if (ambRTF) {
                membreteRTF = ValorEmpresa(L("I_MEMBRTXT")).toString().toUtf8();
                if (membreteRTF.trimmed().isEmpty())
                    DonaStreamLlistatMaster(L("Z72MembreteMasterTxt"), membreteRTF);
            }
            tLLErrorLectura error;
            if (!LlegeixDocumentLlistat(*document, text, membretes.isEmpty() ? nullptr : &membretes, true,
                                        ambRTF && !membreteRTF.isEmpty() ? &membreteRTF : nullptr, &error)) {
                parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
                MissatgeText(L("El formato del listado \"%1\" no se puede leer: %2").arg(nomDocument, error.Text()));
                return;
            }
            document->ObtePreguntes_de_Opcions(parOpcions);
            document->DataUsuari = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
        } else if (connexio == nullptr && thread && !ConnexioConsultesDocument(*thread, connexio)) {
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
    } else {
        connexio = parConnection;
    }

    // 5.
    tLLDocument* docPtr = document.get();
    // Null when a kept preview is continued; its document is fetched from the window in step 6.
    if (docPtr != nullptr) {
        PreparaDocument(parDesti, docPtr, parOpcions);
        // PreparaDocument may put another document in place of this one through its reference. The
        // reset then deletes the old one, so an override must not delete it itself.
        if (docPtr != document.get())
            document.reset(docPtr);
    }

    // A print that no printer can take, the system having none: the user takes the preview or a PDF
    // file in its place, or nothing. Nobody to ask (no hook and no main window): the queue reports it.
    bool pdfEnLlocDImpressora = false;
    if (parDesti == tZ72DestiLlistaImpressora && docPtr != nullptr && impressora != nullptr && impressora->Printers().isEmpty()
        && PotOferirSenseImpressora()) {
        const QString nom = DescripcioTreball(Opcio(parOpcions, "DescripcionDocumento"), nomDocument);
        // The hook, when set, answers instead of the dialog.
        const tZ72RespostaSenseImpressora r = OnSenseImpressora ? OnSenseImpressora(nom) : PreguntaSenseImpressora(nom);
        if (r.Accio == tZ72RespostaSenseImpressora::Pantalla) {
            // Changed before destiDemanat is fixed, so the rest of the run behaves as if the
            // preview had been asked for from the start.
            parDesti = tZ72DestiLlistaPantalla;
        } else if (r.Accio == tZ72RespostaSenseImpressora::PDF && !r.FitxerPDF.isEmpty()) {
            parDesti = tZ72DestiLlistaExporta;
            // These options steer the export branch below: the type makes it write a PDF, and the
            // name is the file the user chose.
            parOpcions.fPosaValorOpcio(L("{TipoExportacion}"), int(tLLTDIExportPDF));
            parOpcions.fPosaValorOpcio(L("{NombreFicheroExportacion}"), r.FitxerPDF);
            pdfEnLlocDImpressora = true;
        } else if (r.Accio != tZ72RespostaSenseImpressora::Cua) {
            // Reached when the user chose nothing, or chose a PDF without giving a file name. The
            // queue answer skips this branch and goes on to print.
            parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
    }

    // The destination asked for: only the preview's designer button turns one output into another here.
    const tZ72DestiLlista destiDemanat = parDesti;
    // Set when a click on a frozen key leaves the preview open: window and document then live on,
    // and this method must neither finish nor delete them.
    bool documentGuardatAPreview = false;
    bool imprimintIniciat = false;
    // Closes a job that InicialitzaImprimir opened. Clearing the flag makes repeated calls
    // harmless, which lets the branches call it early and the clean-up call it again. It captures
    // docPtr by reference, so it also serves a document taken from a kept preview.
    auto finalitza = [&] {
        if (imprimintIniciat && docPtr) {
            docPtr->FinalitzaImprimir();
            imprimintIniciat = false;
        }
    };
    auto noImpres = [&] { parOpcions.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S")); };

    // 6. By destination.
    if (parDesti == tZ72DestiLlistaPantalla || parDesti == tZ72DestiLlistaPantallaConinuaUltimLlistat) {
        tZ72PreviewLlista* preview = nullptr;
        // Deletes the window on the way out unless it is released below to stay open.
        std::unique_ptr<QObject> previewPropia;
        int resultat = 0;
        bool preparat = false;
        if (parDesti == tZ72DestiLlistaPantalla) {
            if (!DestinsLlista().CreaPreview) {
                MissatgeText(TexteDestiNoDisponible(parDesti));
                noImpres();
            } else {
                preview = DestinsLlista().CreaPreview();
                // The interface pointer and this QObject are the same window, so preview must not
                // be used after the reset further down.
                previewPropia.reset(preview->ObjectePreview());
                GLOB().SetFinestraPreview(preview->ObjectePreview());
                if (tZ72Printer* p = preview->ImpressoraInfoImpre(); p && impressora)
                    p->CopiaCaracteristiques(*impressora);
                // The document goes to the window only after it has been prepared; on failure the
                // window is never shown.
                if (docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTDIPreview, impressora)) {
                    preparat = imprimintIniciat = true;
                    preview->SetDocument(docPtr);
                    // "D" switches the ruled paper off for good, "S" turns it on and other values
                    // turn it off. The correspondence preview has it disabled whatever the option
                    // says.
                    const QString pautat = Opcio(parOpcions, "{Pautado}");
                    if (nomDocument == L("Z72CorrespondenciaPreview") || pautat == L("D"))
                        preview->MostrarPautat(tLMostrarPautatDesactivat);
                    else
                        preview->MostrarPautat(pautat == L("S") ? tLMostrarPautatSi : tLMostrarPautatNo);
                    resultat = preview->ShowModalInicial();
                    if (resultat == ResultatPreviewSenseDades) {
                        noImpres();
                        // Looked up in the document's own options, and its presence alone silences
                        // the message, whatever its value.
                        if (!docPtr->Opcions.ExisteixOpcio(L("{NoMostrarMensajeNoHayDatos}")))
                            Missatge(123);
                    } else if (resultat == ResultatPreviewCorrespondencia) {
                        QList<PreguntesList> ind, glob;
                        // Copies the answers the user gave in the preview into the options, so
                        // that the PDF pass does not work with different ones. The two lists are
                        // required by the call and are not used afterwards.
                        docPtr->AfegeixPreguntes_a_Opcions(parOpcions, ind, glob);
                        // No PDF is written here: this method returns shortly after, and
                        // ExecutaDocument starts the second pass when it sees the changed
                        // destination.
                        parDesti = tZ72DestiLlistaCorrespondencia;
                    } else if (resultat == ResultatPreviewImprimir) {
                        parOpcions.fPosaValorOpcio(L("{PreviewEnviarCorrespondencia}"), L("S"));
                    }
                } else {
                    noImpres();
                }
            }
        } else {
            // Not null here, because step 1 returned when there was no kept preview.
            preview = previewGuardada;
            previewPropia.reset(preview->ObjectePreview());
            docPtr = preview->FDocument();
            // The preview does not own its document, so this run takes it over along with the
            // window.
            document.reset(docPtr);
            // The document was prepared by the run that first opened the preview and is still
            // open, so it needs finishing but no new InicialitzaImprimir.
            preparat = imprimintIniciat = docPtr != nullptr;
            resultat = preview->ShowModal();
        }
        if (preview != nullptr) {
            if (preparat && resultat == ResultatPreviewGenerador)
                parDesti = tZ72DestiLlistaGenerador;
            // The order matters: the job is finished while the window still exists, then the
            // global pointer is cleared, and then the window is deleted, so the global never
            // points at a deleted window. The document survives for the designer.
            if (resultat != ResultatPreviewCongelada) {
                finalitza();
                GLOB().SetFinestraPreview(nullptr);
                previewPropia.reset();
            } else {
                // The preview stays, with its document; the main window hears of the frozen record.
                documentGuardatAPreview = true;
                // Keeps finalitza from closing a job that the open preview is still showing.
                imprimintIniciat = false;
                (void)previewPropia.release();
                (void)document.release();
                // The kept document keeps the printer it was prepared on.
                if (impressoraPropia && docPtr) {
                    // The printer would otherwise be destroyed at the end of this method while the
                    // kept document still points at it.
                    docPtr->ImpressoraPropia = std::move(impressoraPropia);
                    docPtr->OwnsImpressora = true;
                }
                // The preview pointer is still valid here, because the window was released and not
                // deleted.
                GLOB().PostaMissatgePrincipal(1131, preview->LlistaCongeladaTaula(), preview->LlistaCongeladaClau());
            }
        }
    }

    // The designer is reached in two ways: asked for directly, or through the designer button of a
    // preview.
    const bool generador = destiDemanat == tZ72DestiLlistaGenerador
                           || ((destiDemanat == tZ72DestiLlistaPantalla || destiDemanat == tZ72DestiLlistaPantallaConinuaUltimLlistat)
                               && parDesti == tZ72DestiLlistaGenerador);
    if (destiDemanat == tZ72DestiLlistaPantalla || destiDemanat == tZ72DestiLlistaPantallaConinuaUltimLlistat) {
        // A preview run ends here unless its designer button was pressed and there is a document
        // to edit.
        if (!generador || docPtr == nullptr || documentGuardatAPreview) {
            if (!documentGuardatAPreview)
                finalitza();
            return;
        }
    }
    // The designer, and keeping what it changed, only for who may change this report.
    auto potDefinir = [&] { return PotDefinirLlistat(parOpcions) || PotDefinirLlistat(parOpcions, true); };
    // Stops the run before the designer opens, whether it came from the preview button or was
    // asked for directly.
    if (generador && docPtr != nullptr && !documentGuardatAPreview && !potDefinir()) {
        MissatgeText(L("No tiene permiso para modificar este listado."));
        finalitza();
        return;
    }
    if (generador && docPtr != nullptr && !documentGuardatAPreview) {
        // Both marks are set before the designer opens, so they do not prove that the user saved
        // something.
        parOpcions.fPosaValorOpcio(L("{ListadoModificado}"), L("S"));
        parOpcions.fPosaValorOpcio(L("{MostrarGenerador}"), L("S"));
        if (!DestinsLlista().CreaGenerador) {
            MissatgeText(TexteDestiNoDisponible(parDesti));
        } else if (imprimintIniciat || docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTDIPreview, impressora)) {
            // A run that comes from the preview is already prepared and skips InicialitzaImprimir;
            // a direct designer run has just prepared the document in the condition above.
            imprimintIniciat = true;
            std::unique_ptr<tZ72GeneradorLlista> g(DestinsLlista().CreaGenerador());
            // The callback captures "this", so the designer must not outlive this object; it is
            // freed below, before the method ends.
            g->SetOnMostraConstructorExpressions([this](tZ72Opcions& o) { return ObreConstructorExpressions(o); });
            g->SetDocument(docPtr);
            if (OpcioEs(docPtr->Opcions, "{PreviewBotonMembreteDesactivado}", "S") && g->NomDocumentEditant().isEmpty()) {
                const QString nom = Opcio(docPtr->Opcions, "NombreDocumento");
                // A name such as "WB_FMT_L123Ventas" has "_FMT_" at index 2 and is already a
                // modified format, so it is not set as the name being edited.
                if (nom.mid(2, 5) != L("_FMT_"))
                    g->SetNomDocumentEditant(nom);
            }
            if (OpcioEs(parOpcions, "{GeneradorSinPreview}", "S"))
                g->SetBotoPreviewActiu(false);
            QByteArray membretes = ValorEmpresa(L("I_MEMBRETE")).toString().toUtf8();
            if (membretes.trimmed().isEmpty())
                DonaStreamLlistatMaster(L("Z72MembreteMasterLis"), membretes);
            QByteArray membreteRTF = ValorEmpresa(L("I_MEMBRTXT")).toString().toUtf8();
            if (membreteRTF.trimmed().isEmpty())
                DonaStreamLlistatMaster(L("Z72MembreteMasterTxt"), membreteRTF);
            g->SetMembretes(membretes, membreteRTF);
            // The progress window must not stay in front of the modal designer.
            AmagaFinestraOperacioEnProces();
            const bool acceptat = g->ShowModal();
            // The rights are checked again before writing, so a right lost while the designer was
            // open prevents the save.
            if (acceptat && !potDefinir()) {
                MissatgeText(L("No tiene permiso para modificar este listado."));
            } else if (acceptat) {
                // The stored key is worked out with the same function that located the document,
                // so the next run finds the saved version under the same group and name.
                const tZ72NomDocumentLlista nd = AnalitzaNomDocument(Opcio(parOpcions, "NombreDocumento"),
                                                                     ExisteixGLOB() ? GLOB().Programa2() : QString(), parOpcions);
                QString error;
                if (!GravaDocumentUsuari(thread, *docPtr, nd.Nom, nd.Grup, &error))
                    MissatgeText(L("No se ha podido grabar el listado: ") + error);
            }
            // The designer holds a pointer to the document without owning it, so it is freed
            // before the job is finished.
            g.reset();
        } else {
            noImpres();
        }
        finalitza();
    } else if (destiDemanat == tZ72DestiLlistaExportaSerialitzat) {
        // Writes to the caller's stream instead of a printer; one call with page 1 is the entire
        // output.
        if (docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTDIExporSerialitzat, parStreamDesti)) {
            imprimintIniciat = true;
            docPtr->ImprimirPlana(1, nullptr, nullptr);
        } else {
            noImpres();
        }
        finalitza();
    } else if (destiDemanat == tZ72DestiLlistaPrimeraPlanaACanvas) {
        // Checked before the job is opened, so the exception leaves nothing to finish; the local
        // owners free the document and the printer.
        if (parCanvas == nullptr)
            throw Exception(L("Parámetro parCanvas sin especificar"));
        if (docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTDIPreview1SolaFulla, impressora)) {
            imprimintIniciat = true;
            docPtr->ImprimirPlana(1, parCanvas, nullptr);
        } else {
            noImpres();
        }
        finalitza();
    } else if (destiDemanat == tZ72DestiLlistaExporta) {
        // PDF is the type used when the option is missing.
        int tipus = tLLTDIExportPDF;
        if (parOpcions.ExisteixOpcio(L("{TipoExportacion}")))
            tipus = parOpcions.fBuscaValorOpcio(L("{TipoExportacion}")).toInt();
        // A signed e-invoice is written as the unsigned one; the class that offers it signs the
        // file once it is whole.
        if (docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTipusDestiImpressio(tipus), parStreamDesti)) {
            imprimintIniciat = true;
            docPtr->ObtePreguntes_de_Opcions(parOpcions);
            // A cancelled export leaves no file behind (nor touches an earlier one of that name).
            if (!BuclePlanes(*docPtr, parOpcions, tipus == tLLTDIExportPDF))
                docPtr->SetUsuariHaCancelatImpressio(true);
            // Remembered before the job is closed, since the messages below depend on it.
            const bool cancelat = docPtr->UsuariHaCancelatImpressio();
            finalitza();
            // Looked at after finalitza, so an error noted while the file is being completed is
            // reported too. The chain shows at most one message.
            if (!docPtr->ErrorExportacio.isEmpty()) {
                noImpres();
                MissatgeText(docPtr->ErrorExportacio);
            } else if (!cancelat && docPtr->NumPlanaDocument() == 0 && !OpcioEs(parOpcions, "{NoMostrarMensajeNoHayDatos}", "S")) {
                Missatge(124);
            } else if (pdfEnLlocDImpressora && !cancelat) {
                // In place of a print: the user is told where the document is.
                MostraInformacio(QStringLiteral("Se ha guardado \"%1\" en el archivo %2.")
                                     .arg(DescripcioTreball(Opcio(parOpcions, "DescripcionDocumento"), nomDocument),
                                          Opcio(parOpcions, "{NombreFicheroExportacion}")),
                                 DonaNomPrograma());
            }
        } else {
            noImpres();
        }
    } else if (destiDemanat == tZ72DestiLlistaCorrespondencia) {
        // Stays null when the caller supplies a stream; the removals below therefore affect just
        // the temporary file made here.
        std::unique_ptr<QFile> fitxer;
        QIODevice* stream = parStreamDesti;
        QString nomFitxer;
        if (stream == nullptr) {
            nomFitxer = CreaFitxerTemporalPrivat();
            parOpcions.fPosaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}"), nomFitxer);
            fitxer = std::make_unique<QFile>(nomFitxer);
            if (nomFitxer.isEmpty() || !fitxer->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                // Blanking the name is what keeps ExecutaDocument from opening a mail with a
                // missing attachment. The stream stays null, so the export below is skipped.
                parOpcions.fPosaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}"), QString());
                noImpres();
                MissatgeText(L("No se puede crear el fichero temporal del correo."));
                fitxer.reset();
                if (!nomFitxer.isEmpty())
                    QFile::remove(nomFitxer);
                nomFitxer.clear();
            }
            stream = fitxer.get();
        }
        if (stream != nullptr) {
            if (docPtr->InicialitzaImprimir(connexio, parOpcions, tLLTDIExportPDF, stream)) {
                imprimintIniciat = true;
                docPtr->ObtePreguntes_de_Opcions(parOpcions);
                const bool complet = BuclePlanes(*docPtr, parOpcions, true);
                // A cancelled mail loses its half-written file and its name in the options; the
                // emptied local name also skips the no-data check further down.
                if (!complet && fitxer) {
                    fitxer->close();
                    QFile::remove(nomFitxer);
                    parOpcions.fPosaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}"), QString());
                    nomFitxer.clear();
                }
                RefrescaProgres(*docPtr, parOpcions, true, docPtr->NumPlanaDocument());
                finalitza();
            } else {
                noImpres();
            }
            if (fitxer) {
                fitxer->close();
                // Measured after closing, so buffered bytes are counted. An empty file means that
                // no PDF came out: it is removed and the option blanked, so no mail follows.
                if (!nomFitxer.isEmpty() && QFileInfo(nomFitxer).size() == 0) {
                    QFile::remove(nomFitxer);
                    parOpcions.fPosaValorOpcio(L("{NombreFicheroTemporalCorrespondencia}"), QString());
                    if (!OpcioEs(parOpcions, "{NoMostrarMensajeNoHayDatos}", "S"))
                        Missatge(129);
                }
            }
        }
    } else if (destiDemanat == tZ72DestiLlistaImpressora) {
        // The options are copied into the document because the base ImprimeixDocument hands over
        // just the document and the printer.
        for (int i = 0; i < parOpcions.Count(); ++i) {
            const tZ72Opcio o = parOpcions.fGetOpcio(i);
            docPtr->Opcions.fPosaValorOpcio(o.Clau, o.Valor);
        }
        // Ctrl is read again here, because a run can reach this method without passing through
        // ExecutaDocument.
        if (ControlPremut())
            docPtr->Opcions.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
        // The copy count moves from the document to the option: with Copias at 3, the option
        // becomes 3 and Copias 0.
        if (docPtr->Opcions.ExisteixOpcio(L("{copiasmanual}"))) {
            docPtr->Opcions.fPosaValorOpcio(L("{copiasmanual}"), docPtr->Copias);
            docPtr->Copias = 0;
        }
        // The flag and the release come before the call, because ImprimeixDocument may delete the
        // document or throw.
        documentPerLaCua = true;
        (void)document.release();
        ImprimeixDocument(docPtr, parOpcions, *impressora);
    }

    // 7. Clean-up (the document and the printer built here go with their owners).
    if (!documentPerLaCua && !documentGuardatAPreview)
        finalitza();
}

// ---- Other class-level operations ----

void tZ72LISRDef::PreparaDocument(tZ72DestiLlista, tLLDocument*&, const tZ72Opcions&) {}

// Takes over parDocument, which the caller has already released; an override must also pass it on
// or delete it.
void tZ72LISRDef::ImprimeixDocument(tLLDocument* parDocument, tZ72Opcions&, tZ72Printer& parImpressora)
{
    if (CuaImpressio() == nullptr) {
        // Nobody else owns the document at this point, so it would leak if the exception left
        // without this delete.
        delete parDocument;
        throw Exception(L("La cola de impresión no está disponible."));
    }
    CuaImpressio()->Imprimeix(parDocument, parImpressora);
}

// Does nothing in the base class; a report that has work to do after its run overrides it.
void tZ72LISRDef::DespresExecutarDocument(QWidget*, tZ72Opcions&) {}

// The base answers true for each component and changes nothing. The document calls it through the
// Previ callback set in step 2.
bool tZ72LISRDef::Previ(tLLComponent&) { return true; }

// Called by the designer through the callback set before it is shown; the result is the modal
// result of the expression builder.
int tZ72LISRDef::ObreConstructorExpressions(tZ72Opcions& parOpcions) { return MostraConstructorExpressions(0, parOpcions); }

// The base leaves the options as they are.
void tZ72LISRDef::PreparaOpcionsPerEnvioSerie(int, tZ72Opcions&, dal::Query*) {}
