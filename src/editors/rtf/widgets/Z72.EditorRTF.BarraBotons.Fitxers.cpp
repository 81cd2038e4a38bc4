// The rich-text button bar: the letterhead and the files it imports and exports.
#include "Z72.EditorRTF.BarraBotons.h"

#include "Z72.EditorRTF.BarraBotons.Intern.h"

using namespace Z72BarraRTFIntern;

namespace {

// The rich-text document as the letterhead copy sees it; counts the pages copied and refused.
class tEditorMembrete : public tLLEditorRTF {
public:
    // Keeps a reference, so the document must outlive this object.
    explicit tEditorMembrete(tZ72DocumentRTF& parDocument) : fDocument(parDocument) {}
    bool TeMembrete() const override { return TeMembreteRTF(fDocument); }
    // Reads the page into a document of its own first, so an unreadable page adds its message to
    // Errors and leaves the target as it was.
    bool CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) override
    {
        tZ72DocumentRTF origen;
        tZ72ErrorLecturaRTF e;
        if (!origen.LlegeixRTF(parTextRTF, &e)) {
            Errors << e.Missatge;
            return false;
        }
        CopiaPaginaACapcaleraRTF(fDocument, origen, parRang);
        ++Copiades;
        return true;
    }
    int Copiades = 0;
    QStringList Errors;

private:
    tZ72DocumentRTF& fDocument;
};

}  // namespace

// ---- Letterhead ----

QByteArray TLLRTFGeneradorBarraBotons::DonaMembrete() const
{
    // Sources are tried in order: the designer's handler, whose answer is final once it returns
    // true; then the company's handler or, without one, the INI value; and last the master text,
    // if the result so far is blank.
    QByteArray m;
    if (PropietariDissenyador && OnMembreteDissenyador && OnMembreteDissenyador(m))
        return m;
    if (OnMembreteEmpresa) {
        m = OnMembreteEmpresa();
    } else if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        try {
            m = GLOB().ThreadPrincipal->ValorINI(QStringLiteral("I_MEMBRTXT")).toString().toUtf8();
        } catch (...) {
            // A failed lookup counts as no letterhead, which lets the master text below take over.
            m.clear();
        }
    }
    if (m.trimmed().isEmpty() && OnDonaStreamLlistatMaster)
        m = OnDonaStreamLlistatMaster(QStringLiteral("Z72MembreteMasterTxt"));
    return m;
}

void TLLRTFGeneradorBarraBotons::TreuMembrete()
{
    tZ72DocumentRTF& d = fEditorRTF->Document();
    for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
        Buida(d.Capcalera(r));
    // The headers are emptied directly in the document, so the editor has to lay itself out again.
    fEditorRTF->Reformata();
    BotoMEMBRETE->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTOMEMBRETE"))));
}

// Succeeds when at least one page was copied and the document then has a letterhead. parAvisa
// decides just whether failures are shown; the result is the same either way.
bool TLLRTFGeneradorBarraBotons::AplicaMembrete(const QByteArray& parMembrete, bool parAvisa)
{
    tEditorMembrete editor(fEditorRTF->Document());
    QString error;
    if (parMembrete.trimmed().isEmpty()) {
        if (parAvisa)
            AvisaError(kTextMembreteBuit);
        return false;
    }
    try {
        tLLDocument comprova;
        tLLErrorLectura e;
        // The stream is first read into a throwaway document, so one that cannot be read is
        // reported before the editor's document is touched.
        if (!LlegeixDocumentLlistat(comprova, parMembrete, nullptr, true, nullptr, &e))
            error = e.Text();
        else
            AplicaMembreteRTF(editor, parMembrete);
    } catch (const std::exception& ex) {
        error = QString::fromLocal8Bit(ex.what());
    } catch (...) {
        error = QStringLiteral("?");
    }
    // Page errors are collected by the adapter rather than thrown; they are used when nothing
    // earlier has failed.
    if (error.isEmpty() && !editor.Errors.isEmpty())
        error = editor.Errors.join(QStringLiteral("; "));
    // Done before the error check, because some pages may have been copied before another failed.
    fEditorRTF->Reformata();
    if (!error.isEmpty()) {
        if (parAvisa)
            AvisaError(kTextMembreteError, error);
        return false;
    }
    // A readable stream can still bring no page, or pages that leave no letterhead; both are
    // reported as an empty one.
    if (editor.Copiades == 0 || !TeMembreteRTF(fEditorRTF->Document())) {
        if (parAvisa)
            AvisaError(kTextMembreteBuit);
        return false;
    }
    BotoMEMBRETE->setIcon(QIcon(CarregaBitmapRecurs(QStringLiteral("BOTOMEMBRETEBLANC"))));
    return true;
}

void TLLRTFGeneradorBarraBotons::BotoMEMBRETEClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoMEMBRETE->setEnabled(false);
    // The document's own state decides the direction of the toggle, not the icon on the button.
    if (TeMembreteRTF(fEditorRTF->Document()))
        TreuMembrete();
    else
        AplicaMembrete(DonaMembrete());
    MarcaCanviat();
    BotoMEMBRETE->setEnabled(true);
    QCoreApplication::processEvents();
}

void TLLRTFGeneradorBarraBotons::AvisaError(int parIdText, const QString& parDetall) const
{
    QString text = T(parIdText, "No se ha podido completar la operación.");
    if (!parDetall.isEmpty())
        text += QStringLiteral("\n") + parDetall;
    MostraMissatge(text, mtWarning, 4, 0, T(kTextCaption, " Diseño de Textos"), bdAceptar);
}

// ---- Files ----

QString TLLRTFGeneradorBarraBotons::FiltreFitxers()
{
    // The order matters: ExportaArxiu takes the position in this list plus one as the filter
    // number, so 1 is RTF, 2 HTML and 3 text, as NomExportacio expects.
    return QStringLiteral("Documento RTF (*.rtf *.RTF);;Documento HTML (*.htm *.html *.HTM *.HTML);;Documento Texto (*.txt *.TXT)");
}

// Adds an extension just when the name has none: "carta" with filter 2 becomes "carta.htm", while
// "carta.txt" stays as typed. The suffix, not the filter, then picks the format in EscriuFitxer.
QString TLLRTFGeneradorBarraBotons::NomExportacio(const QString& parNom, int parFiltre)
{
    const QFileInfo fi(parNom);
    if (!fi.suffix().isEmpty())
        return parNom;
    const QString ext = parFiltre == 2 ? QStringLiteral(".htm") : parFiltre == 3 ? QStringLiteral(".txt") : QStringLiteral(".RTF");
    return parNom + ext;
}

void TLLRTFGeneradorBarraBotons::ImportaArxiu()
{
    if (fEditorRTF == nullptr)
        return;
    int filtre = 1;
    QString fitxer;
    if (OnDemanaFitxer) {
        fitxer = OnDemanaFitxer(false, filtre);
    } else {
        QFileDialog d(this, QString(), fCarpeta, FiltreFitxers());
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            fitxer = d.selectedFiles().constFirst();
    }
    if (!fitxer.isEmpty())
        ImportaFitxer(fitxer);
    fEditorRTF->viewport()->update();
    fEditorRTF->setFocus();
}

bool TLLRTFGeneradorBarraBotons::ImportaFitxer(const QString& parFitxer)
{
    // Remembered before the file is opened, so the next dialog starts in this folder even after a
    // failed import.
    fCarpeta = QFileInfo(parFitxer).absolutePath();
    QCoreApplication::processEvents();
    QFile f(parFitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisaError(kTextErrorFitxer, f.errorString());
        return false;
    }
    const QByteArray dades = f.readAll();
    const QString ext = QFileInfo(parFitxer).suffix().toLower();
    // Content goes before the extension: a .txt file that starts with this mark is read as RTF.
    const bool esRTF = dades.trimmed().startsWith("{\\rtf");
    if (esRTF || ext == QLatin1String("rtf")) {
        tZ72ErrorLecturaRTF e;
        if (!fEditorRTF->CarregaRTF(dades, &e)) {
            AvisaError(kTextErrorFitxer, e.Missatge);
            return false;
        }
    } else {
        auto decoder = QStringDecoder(QStringDecoder::Utf8);
        QString text = decoder(dades);
        // One invalid sequence makes the whole file be read again as Latin-1, where each byte is a
        // character. A byte E9 followed by a space is not valid UTF-8 and becomes an accented e.
        if (decoder.hasError())
            text = QString::fromLatin1(dades);
        if (ext == QLatin1String("htm") || ext == QLatin1String("html") || text.trimmed().startsWith(u'<'))
            fEditorRTF->CarregaHTML(text);
        else
            fEditorRTF->CarregaText(text);
    }
    // A letterhead that came with the file is replaced by the current one, without messages. If
    // none can be applied, the imported one stays removed.
    if (TeMembreteRTF(fEditorRTF->Document())) {
        TreuMembrete();
        AplicaMembrete(DonaMembrete(), false);
    }
    // Cleared after the load and the letterhead swap, so neither leaves the document flagged as
    // modified.
    fEditorRTF->document()->setModified(false);
    fEditorRTF->setProperty("DarrerFitxer", parFitxer);
    MarcaCanviat();
    // The imported page may have another width, so the fit to width is computed again.
    if (BotoLINIA->isChecked() && !fNomesUnaLinea)
        AjustaAmplada();
    return true;
}

bool TLLRTFGeneradorBarraBotons::EscriuFitxer(const QString& parFitxer) const
{
    // A copy of the document, read again from its own stream, is what gets written.
    tZ72DocumentRTF copia;
    // If the stream cannot be read back, the export stops before the target file is touched.
    if (!copia.LlegeixRTF(fEditorRTF->DonaRTF()))
        return false;
    const QString ext = QFileInfo(parFitxer).suffix().toLower();
    QByteArray dades;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        dades = copia.EscriuHTML().toUtf8();
    else if (ext == QLatin1String("txt"))
        dades = copia.EscriuText().toUtf8();
    else
        dades = copia.EscriuRTF();
    return EscriuFitxerSencer(parFitxer, dades);
}

bool TLLRTFGeneradorBarraBotons::ExportaArxiu()
{
    if (fEditorRTF == nullptr)
        return false;
    fEditorRTF->moveCursor(QTextCursor::Start);
    // Refusing to replace a file, or a failed write, asks for a name again; the loop ends with a
    // written file or a cancelled choice.
    for (;;) {
        int filtre = 1;
        QString nom;
        if (OnDemanaFitxer) {
            nom = OnDemanaFitxer(true, filtre);
        } else {
            QFileDialog d(this, QString(), fCarpeta, FiltreFitxers());
            d.setAcceptMode(QFileDialog::AcceptSave);
            // The question about replacing a file is asked below, once the extension is known.
            d.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
                return false;
            nom = d.selectedFiles().constFirst();
            // A filter that is not found gives -1 + 1 = 0, which NomExportacio treats as RTF.
            filtre = FiltreFitxers().split(QStringLiteral(";;")).indexOf(d.selectedNameFilter()) + 1;
        }
        if (nom.isEmpty())
            return false;
        const QString fitxer = NomExportacio(nom, filtre);
        // Tested on the completed name: typing "carta" under the RTF filter asks about
        // "carta.RTF".
        if (QFileInfo::exists(fitxer)) {
            const int r = MostraMissatge(T(kTextReemplacar, "El archivo ya existe. ¿Desea reemplazarlo?") +
                                             QStringLiteral("\n") + QDir::toNativeSeparators(fitxer),
                                         mtConfirmation, 1 | 2, 0, T(kTextCaption, " Diseño de Textos"), bdNo);
            if (r != mrYes)
                continue;
        }
        bool escrit = false;
        try {
            escrit = EscriuFitxer(fitxer);
        } catch (...) {
            // An exception is handled like a refused write: the message appears and the name is
            // asked for again.
            escrit = false;
        }
        if (escrit) {
            fCarpeta = QFileInfo(fitxer).absolutePath();
            return true;
        }
        AvisaError(kTextErrorFitxer, QDir::toNativeSeparators(fitxer));
    }
}
