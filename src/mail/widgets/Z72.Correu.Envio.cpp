/*
 * Turns one mail-queue row into a printable report. MostraEnviament sets the run's options and
 * starts the report with tZ72Envio, whose Previ does the work when the first merge part comes up:
 * it finds the row, hands its fields to the evaluator as variables, unpacks the archive, appends
 * the attachments as further parts and writes the message onto the four pages. A row that is not
 * in the queue travels through a shared table in memory, guarded by a mutex: it is stored under a
 * key before the run, found by Previ through an option, and removed after the run.
 */
#include "Z72.Correu.Envio.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.Exception.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUuid>
#include <cmath>

namespace {

// Reads the literal as Latin-1, so texts passed here must stay within that character set.
QString L(const char* s) { return QString::fromLatin1(s); }

// Rows kept in memory for a report run, by key.
QMutex& MutexFiles()
{
    // A local static is built on first use, and C++ makes that first use thread-safe, so no
    // start-up order has to be respected.
    static QMutex m;
    return m;
}
QHash<QString, tZ72FilaSpooler>& FilesTemporals()
{
    // The reference is to the shared table itself. Storing, finding and removing a row each hold
    // MutexFiles around their access, and new code has to do the same.
    static QHash<QString, tZ72FilaSpooler> h;
    return h;
}

// A twip is 1/1440 inch, so one centimetre is 1440 / 2.54 = 566.929 twips. For example 0.7 cm
// gives 396.85, rounded to 397.
int CmATwips(double parCm) { return int(std::lround(parCm * 566.929)); }

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// Returns false when the mail database cannot be opened or no row has that ID, and in both cases
// parFila is left as it came, because its fields are filled after those checks.
bool LlegeixFila(tZ72DadesDeThread& parContext, int parID, tZ72FilaSpooler& parFila)
{
    // An open connection is used as it is; opening is tried just when it is not connected.
    if (!parContext.ConnexioCorrespondencia().Connected() && !parContext.ObraBDCorrespondencia())
        return false;
    dal::Query q(parContext.ConnexioCorrespondencia(), L("SELECT * FROM SPOOLER WHERE S_ID=:ID"));
    q.SetParam(L("ID"), parID);
    if (!q.Open() || q.Eof())
        return false;
    const auto t = [&q](const char* n) { return Text(q.Value(L(n))); };
    parFila.S_ID = parID;
    parFila.S_ESTADO = t("S_ESTADO");
    parFila.S_DIAHORA = t("S_DIAHORA");
    parFila.S_DIAHORAO = t("S_DIAHORAO");
    parFila.S_SERIE = t("S_SERIE");
    parFila.S_RPERSONA = t("S_RPERSONA");
    parFila.S_DEMPRESA = t("S_DEMPRESA");
    parFila.S_DPERSONA = t("S_DPERSONA");
    parFila.S_DTIPO = t("S_DTIPO");
    parFila.S_DADDR = t("S_DADDR");
    parFila.S_ASUNTO = t("S_ASUNTO");
    // The message is binary archive data, so it is taken as raw bytes and does not pass through
    // the trimming that the text columns get.
    parFila.S_MENSAJE = q.Value(L("S_MENSAJE")).toByteArray();
    // The address columns exist only in the in-memory table of a letter.
    if (q.FieldIndex(L("S_DDOMICILIO")) >= 0)
        parFila.S_DDOMICILIO = t("S_DDOMICILIO");
    if (q.FieldIndex(L("S_DLOCALIDAD")) >= 0)
        parFila.S_DLOCALIDAD = t("S_DLOCALIDAD");
    q.Close();
    parContext.ConnexioCorrespondencia().Commit();
    return true;
}

// One line per attachment name at the start of the text, in blue bold underlined Courier New 11,
// then an empty line.
void PosaLiniesAdjunts(tZ72DocumentRTF& parDoc, const QStringList& parNoms, const QString& parFormat)
{
    // The cursor starts before the existing text and moves along with what it inserts. Two names
    // give two lines in their order, then the blank line, then the original text.
    QTextCursor c(parDoc.Cos());
    c.movePosition(QTextCursor::Start);
    QTextCharFormat f;
    f.setFontFamilies({L("Courier New")});
    f.setFontPointSize(11);
    f.setForeground(QColor(Qt::blue));
    f.setFontWeight(QFont::Bold);
    f.setFontUnderline(true);
    for (const QString& nom : parNoms) {
        // The format is copied first because replace changes the string in place and the same
        // format serves the next name.
        c.insertText(QString(parFormat).replace(L("%s"), nom), f);
        c.insertBlock();
    }
    // Without this reset the blank line would carry the blue underlined format of the names.
    c.setCharFormat(QTextCharFormat());
    c.insertBlock();
}

// Every line of the headers left blank: the letterhead keeps its room and prints nothing.
void BlanquejaCapcaleres(tZ72DocumentRTF& parDoc)
{
    // A page range without a header of its own gives null and is skipped.
    for (const tZ72RangPagines rang : {trpTotes, trpPrimera, trpSeguents}) {
        QTextDocument* t = parDoc.Capcalera(rang);
        if (!t)
            continue;
        // Selecting to the end of the block leaves the paragraph break out, so the number of lines
        // stays the same and b.next() still leads to the following one.
        for (QTextBlock b = t->begin(); b.isValid(); b = b.next()) {
            QTextCursor c(b);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }
}

// A merge part with one page of that text, over the company settings.
void AfegeixPartRTF(tLLDocument& parDocument, const QByteArray& parRTF, const QString& parSQL)
{
    auto* fusio = parDocument.Crea<tLLFusionRTF>();
    fusio->SQL = parSQL;
    fusio->Crea<tLLRTF>()->Texto = parRTF;
}

}  // namespace

tZ72Envio::tZ72Envio(QObject* aOwner) : tZ72LISRDef(aOwner) {}

// Each call makes a new key, so two previews running at the same time cannot take each other's
// row. The row stays in memory until OblidaFilaTemporal is called with that key.
QString tZ72Envio::GuardaFilaTemporal(const tZ72FilaSpooler& parFila)
{
    const QString clau = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QMutexLocker l(&MutexFiles());
    FilesTemporals().insert(clau, parFila);
    return clau;
}

// A key that is not in the table is ignored.
void tZ72Envio::OblidaFilaTemporal(const QString& parClau)
{
    QMutexLocker l(&MutexFiles());
    FilesTemporals().remove(parClau);
}

QString DonaFechaEnvio(const QString& parDiaHora, const QDate& parAvui)
{
    // The pieces are cut by position: the century at 0 and 1 is dropped, and a value whose last
    // six digits are 141507 ends in 14:15:07, taken from positions 8, 10 and 12.
    const QString d = parDiaHora.trimmed();
    if (d.isEmpty())
        return parAvui.toString(L("dd/MM/yy"));
    // yyyymmddhhnnss: day/month/two-digit year, hour:minute:second.
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.mid(2, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2) + u':' +
           d.mid(12, 2);
}

bool tZ72Envio::Previ(tLLComponent& parComponent)
{
    // The base class goes first, and its refusal is passed on. The rest applies to the document's
    // first component alone; the parts appended below come later in the document, so a call for
    // one of them leaves here without appending anything again.
    const bool resultat = tZ72LISRDef::Previ(parComponent);
    auto* fusio = dynamic_cast<tLLFusionRTF*>(&parComponent);
    auto* document = fusio ? dynamic_cast<tLLDocument*>(fusio->Owner()) : nullptr;
    if (!resultat || !fusio || !document || document->ComponentCount() == 0 || document->Components(0) != fusio)
        return resultat;
    const auto opcio = [document](const char* n) { return document->Opcions.fBuscaValorOpcio(L(n)).toString().trimmed(); };

    // The row.
    tZ72FilaSpooler fila;
    // The temporary key wins over S_ID. A row in memory has S_ID -1, which could not be looked up
    // in the queue.
    const QString temporal = opcio("PTR_TMP_SPOOLER");
    if (!temporal.isEmpty()) {
        // The lock covers both the check and the copy, so the row cannot be removed in between.
        // The rest of the method works on the copy without the lock.
        QMutexLocker l(&MutexFiles());
        if (!FilesTemporals().contains(temporal))
            return false;
        fila = FilesTemporals().value(temporal);
    } else {
        // The document's own thread data is preferred and the main thread's is the fallback. With
        // neither there is no connection to read from, and the method returns false.
        tZ72DadesDeThread* ctx = document->ThreadZ72Ptr ? document->ThreadZ72Ptr
                                 : ExisteixGLOB()        ? GLOB().ThreadPrincipal.get()
                                                         : nullptr;
        bool ok = false;
        const int id = opcio("S_ID").toInt(&ok);
        if (!ctx || !ok || !LlegeixFila(*ctx, id, fila))
            return false;
    }
    // The message is merged already: only the header fields take the row's values.
    fusio->Opcions.fPosaValorOpcio(L("{RTF_SoloMergeCabecera}"), L("S"));

    tLLAvaluador& a = *fusio->Avaluador;
    const QString data = DonaFechaEnvio(fila.S_DIAHORA);
    // Several names share one value: S_FECHA and FECHENVI carry the same formatted send time, and
    // S_DPAIS is given as empty text.
    const QList<std::pair<const char*, QString>> variables = {
        {"S_ASUNTO", fila.S_ASUNTO},       {"S_DEMPRESA", fila.S_DEMPRESA},     {"S_DPERSONA", fila.S_DPERSONA},
        {"S_DDOMICILIO", fila.S_DDOMICILIO}, {"S_DLOCALIDAD", fila.S_DLOCALIDAD}, {"S_DPAIS", QString()},
        {"S_DADDR", fila.S_DADDR},         {"S_DTIPO", fila.S_DTIPO},           {"U_NOMBRE", fila.S_RPERSONA},
        {"U_E_MAIL", fila.S_DADDR},        {"S_REFERENCIA", fila.S_RPERSONA},   {"S_RPERSONA", fila.S_RPERSONA},
        {"S_FECHA", data},                 {"FECHENVI", data}};
    for (const auto& [nom, valor] : variables)
        a.AfegeixVariable(L(nom), valor);

    // The archive: the message and the attachments, each file in a temporary file of its own.
    tZ72LlistaAdjunts adjunts;
    QByteArray missatge;
    QString error;
    // An archive that cannot be decoded raises an exception with its error text, unlike the other
    // failures here, which return false.
    if (!DecodificaZIPEnvio(fila.S_MENSAJE, &adjunts, missatge, &error))
        throw Exception(error);

    // The report must begin with four RTF pages as its first four components in order, because the
    // message is written to them by index further down.
    if (fusio->QuantitatRTF() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (fusio->Components(i) != fusio->RTF(i))
            return false;
    // The prefix gives the table name: with "KD" the query reads from KDINI.
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : L("KD");
    const QString sql = L("SELECT * FROM ") + programa2 + L("INI {LIMIT(1)}");
    fusio->SQL = sql;
    const bool unaPagina = fusio->TipusDestiImpressio == tLLTDIPreview1SolaFulla;
    const bool ambMissatge = !missatge.isEmpty();

    // The attachments: PDF and RTF files appended as parts of their own, the others named.
    QStringList altres;
    // Marks the first file over all attachments together, not the first of each one. Once it is
    // false, the break below also ends the inner loop of every later attachment at once.
    bool primer = true;
    for (const tZ72Adjunt& adj : adjunts.Adjunts())
        for (const tZ72FitxerAdjunt& fitxer : adj.FitxersAdjunts) {
            // One page shows the message alone; without a message only the first file counts.
            if (!primer && unaPagina && !ambMissatge)
                break;
            // A full run renders every PDF and RTF file. A single page with a message renders none
            // but still collects the other names, and a single page without a message renders just
            // the first file.
            const bool renderitza = !unaPagina || (!ambMissatge && primer);
            primer = false;
            const QString nom = fitxer.NomOutlook;
            // The kind is judged by the last suffix of the shown name, in capitals, and not by the
            // content.
            const QString ext = QFileInfo(nom).suffix().toUpper();
            if (ext != QLatin1String("RTF") && ext != QLatin1String("PDF")) {
                altres << nom;
                continue;
            }
            if (!renderitza) {
                continue;
            }
            if (ext == QLatin1String("PDF")) {
                auto* pdf = document->Crea<tLLPDF>();
                pdf->ImportarPDF(fitxer.NomDisc);
                continue;
            }
            QFile f(fitxer.NomDisc);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QByteArray rtf = f.readAll();
            // Blanking needs the RTF to be parsed; if that fails, the file is appended with its
            // bytes unchanged.
            if (opcio("{MembreteEnBlanco}") == QLatin1String("S")) {
                tZ72DocumentRTF d;
                if (d.LlegeixRTF(rtf)) {
                    BlanquejaCapcaleres(d);
                    rtf = d.EscriuRTF();
                }
            }
            AfegeixPartRTF(*document, rtf, sql);
        }

    // The message on the four pages: the first two as written with the attachment line, the
    // other two on the letter's margins.
    if (!ambMissatge) {
        // No row: the message pages print nothing.
        fusio->SQL = L("SELECT * FROM ") + programa2 + L("INI WHERE (1=2)");
        // The message pages print nothing in this branch, so the names get a page of their own,
        // created after the rendered attachments.
        if (!altres.isEmpty()) {
            tZ72DocumentRTF d;
            d.LlegeixText(QString());
            PosaLiniesAdjunts(d, altres, TextIdiomaOReserva(1368, L("(Fichero adjunto : %s)")));
            AfegeixPartRTF(*document, d.EscriuRTF(), sql);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            // The message is parsed again for each page because each copy is altered in its own
            // way.
            tZ72DocumentRTF d;
            if (!d.LlegeixRTF(missatge))
                return false;
            // The first page names the attachments in Spanish and the second in Catalan; the other
            // two do not list them.
            if (i < 2 && !altres.isEmpty())
                PosaLiniesAdjunts(d, altres, i == 0 ? L("(Fichero adjunto : %s)") : L("(Fitxer adjunt: %s)"));
            if (i >= 2) {
                // In twips these margins come to 397 at the sides, 567 at the top and 850 at the
                // bottom.
                d.Pagina.MargeEsquerre = d.Pagina.MargeDret = CmATwips(0.7);
                d.Pagina.MargeSuperior = CmATwips(1.0);
                d.Pagina.MargeInferior = CmATwips(1.5);
            }
            tLLRTF* pagina = fusio->RTF(i);
            // The report's own header (who, subject, when) over a message that has none.
            if (const tZ72DocumentRTF* plantilla = pagina->DocumentDisseny())
                if (d.Capcalera(trpTotes)->isEmpty() && !plantilla->Capcalera(trpTotes)->isEmpty()) {
                    QTextCursor c(d.Capcalera(trpTotes));
                    c.insertFragment(QTextDocumentFragment(plantilla->Capcalera(trpTotes)));
                }
            pagina->Texto = d.EscriuRTF();
            // Dropped after Texto has changed, so that an object made from the earlier text is not
            // kept beside the new one.
            pagina->RTF.reset();
        }
    }
    return resultat;
}

void MostraEnviament(dal::Connection* parConnexio, tZ72Opcions& parOpcions, tZ72DestiLlista parDesti, QPainter* parCanvas,
                     tZ72Printer* parImpressora, QIODevice* parStream)
{
    parOpcions.fPosaValorOpcio(L("NombreDocumento"), QString::fromLatin1(NomDocumentEnvio));
    parOpcions.fPosaValorOpcio(L("{NoSubstituirCabeceraRTF}"), L("S"));
    parOpcions.fPosaValorOpcio(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    if (parDesti == tZ72DestiLlistaPrimeraPlanaACanvas)
        parOpcions.fPosaValorOpcio(L("{MostrarOperacionEnProceso}"), L("N"));
    // S_ID -1 means a row that exists just in memory. MostraEnviamentFila removes it as soon as
    // this function returns, so the run must not go on in another thread.
    if (parOpcions.fBuscaValorOpcio(L("S_ID")).toString().trimmed() == QLatin1String("-1"))
        parOpcions.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
    tZ72DestiLlista desti = parDesti;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72Envio>(), desti, parOpcions, parImpressora, parStream, parConnexio,
                                 parCanvas);
}

void MostraEnviamentFila(const tZ72FilaSpooler& parFila, tZ72Opcions& parOpcions, tZ72DestiLlista parDesti,
                         tZ72Printer* parImpressora, QIODevice* parStream)
{
    // The row is stored before the run and removed after it. parOpcions still carries the used key
    // afterwards, and Previ finds no row for it if the same options are run again through
    // MostraEnviament.
    const QString clau = tZ72Envio::GuardaFilaTemporal(parFila);
    parOpcions.fPosaValorOpcio(L("S_ID"), L("-1"));
    parOpcions.fPosaValorOpcio(L("PTR_TMP_SPOOLER"), clau);
    MostraEnviament(nullptr, parOpcions, parDesti, nullptr, parImpressora, parStream);
    tZ72Envio::OblidaFilaTemporal(clau);
}
