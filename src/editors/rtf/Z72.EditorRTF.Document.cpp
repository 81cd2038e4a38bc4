/*
 * Keeps a rich text as seven text documents, one body plus three headers and three footers, and
 * moves, copies, empties and converts them together with the page, picture and object data. Fields
 * have no objects of their own: a field is a stretch of characters whose format carries its id, so
 * each query or change scans the text again and finds it by position. Pictures live twice under
 * one generated name, decoded as a resource of the body and as original bytes in Imatges. The id
 * and picture counters travel with the content, so that new names and ids do not meet those
 * already in it.
 */
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Camps.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

// A sheet 21 cm wide gives 11905.5 and rounds to 11906, the default Amplada; 29.7 cm gives 16838,
// the default Alcada.
int CmATwipsRTF(double parCm)
{
    return qRound(parCm * 566.929);
}

// Cuts to four characters before trimming, so "12 Name" gives 12, "-5ab" gives -5 and "12345"
// gives 1234. The cut also keeps valor far from overflowing.
int tZ72CampRTF::AmpladaCaracters() const
{
    // Leading blanks, an optional sign, then digits; 0 when there are none.
    const QString cap = Nom.left(4).trimmed();
    int i = 0, signe = 1, valor = 0;
    if (i < cap.size() && (cap[i] == QLatin1Char('-') || cap[i] == QLatin1Char('+')))
        signe = cap[i++] == QLatin1Char('-') ? -1 : 1;
    for (; i < cap.size() && cap[i].isDigit(); ++i)
        valor = valor * 10 + cap[i].digitValue();
    return signe * valor;
}

std::unique_ptr<QTextDocument> CreaTextDocumentRTF()
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(true);
    return doc;
}

// The seven documents exist from here on; the accessors and the emptying methods use them without
// a null check.
tZ72DocumentRTF::tZ72DocumentRTF()
{
    fCos = CreaTextDocumentRTF();
    for (int i = 0; i < 3; ++i) {
        fCapcaleres[i] = CreaTextDocumentRTF();
        fPeus[i] = CreaTextDocumentRTF();
    }
}

tZ72DocumentRTF::~tZ72DocumentRTF() = default;

// Empties the text documents in place, so pointers got from Cos(), Capcalera() or Peu() stay
// valid. fDarrerImatge is not reset: picture names go on counting and are not used again by this
// object.
void tZ72DocumentRTF::Neteja()
{
    fCos->clear();
    for (int i = 0; i < 3; ++i) {
        fCapcaleres[i]->clear();
        fPeus[i]->clear();
    }
    // Emptying drops the root frames, made again on first use: made now, in the document's own thread,
    // never by a thread that only reads the document (the preview prints pages in its own).
    fCos->rootFrame();
    for (int i = 0; i < 3; ++i) {
        fCapcaleres[i]->rootFrame();
        fPeus[i]->rootFrame();
    }
    Pagina = tZ72PaginaRTF();
    PrimeraPropia = false;
    Imatges.clear();
    ObjectesOpacs.clear();
    fDarrerIdCamp = 0;
}

// fRevisions holds the body at 0, the headers at 1 to 3 and the footers at 4 to 6. The initial -1
// matches no revision, so the first call empties the seven of them.
void tZ72DocumentRTF::NetejaCanviats()
{
    // A text document's revision moves with every change of its text, blocks, frames or formats.
    const auto buida = [](QTextDocument& parDoc, int& parRevisio) {
        if (parDoc.revision() == parRevisio)
            return;
        parDoc.clear();
        parDoc.rootFrame();
        // Taken after the emptying, which moves the revision itself; taken before, the next call
        // would see a change where there was none.
        parRevisio = parDoc.revision();
    };
    buida(*fCos, fRevisions[0]);
    for (int i = 0; i < 3; ++i) {
        buida(*fCapcaleres[i], fRevisions[1 + i]);
        buida(*fPeus[i], fRevisions[4 + i]);
    }
    Pagina = tZ72PaginaRTF();
    PrimeraPropia = false;
    Imatges.clear();
    ObjectesOpacs.clear();
    fDarrerIdCamp = 0;
}

// The exchange must come first: the other document then holds this one's old texts, and those are
// what Neteja empties.
void tZ72DocumentRTF::Pren(tZ72DocumentRTF& parAltre)
{
    PrenSenseBuidar(parAltre);
    parAltre.Neteja();
}

// Swaps the owners instead of copying text, so a QTextDocument pointer taken earlier now belongs
// to the other object. The page and the counters are copied, the pictures and objects moved.
void tZ72DocumentRTF::PrenSenseBuidar(tZ72DocumentRTF& parAltre)
{
    std::swap(fCos, parAltre.fCos);
    for (int i = 0; i < 3; ++i) {
        std::swap(fCapcaleres[i], parAltre.fCapcaleres[i]);
        std::swap(fPeus[i], parAltre.fPeus[i]);
    }
    Pagina = parAltre.Pagina;
    PrimeraPropia = parAltre.PrimeraPropia;
    Imatges = std::move(parAltre.Imatges);
    ObjectesOpacs = std::move(parAltre.ObjectesOpacs);
    fDarrerIdCamp = parAltre.fDarrerIdCamp;
    fDarrerImatge = parAltre.fDarrerImatge;
}

namespace {

// The clone has no parent, so the returned pointer is its one owner. The undo setting is carried
// over explicitly.
std::unique_ptr<QTextDocument> CopiaText(const std::unique_ptr<QTextDocument>& parDoc)
{
    std::unique_ptr<QTextDocument> c(parDoc->clone());
    c->setUndoRedoEnabled(parDoc->isUndoRedoEnabled());
    return c;
}

}  // namespace

// Replaces the text documents by clones and destroys the old ones, so pointers and cursors into
// this document's former texts must not be used afterwards.
void tZ72DocumentRTF::CopiaDe(const tZ72DocumentRTF& parAltre)
{
    if (&parAltre == this)
        return;
    for (int i = 0; i < 3; ++i) {
        fCapcaleres[i] = CopiaText(parAltre.fCapcaleres[i]);
        fPeus[i] = CopiaText(parAltre.fPeus[i]);
    }
    CopiaCosDe(parAltre);
}

void tZ72DocumentRTF::CopiaCosDe(const tZ72DocumentRTF& parAltre)
{
    if (&parAltre == this)
        return;
    fCos = CopiaText(parAltre.fCos);
    Pagina = parAltre.Pagina;
    PrimeraPropia = parAltre.PrimeraPropia;
    Imatges = parAltre.Imatges;
    ObjectesOpacs = parAltre.ObjectesOpacs;
    // With the counters copied, the next field and picture of the copy are numbered after the ones
    // it received.
    fDarrerIdCamp = parAltre.fDarrerIdCamp;
    fDarrerImatge = parAltre.fDarrerImatge;
}

// Counts up before answering, so the first id is 1; LlistaCamps takes 0 or less as "no field".
int tZ72DocumentRTF::SeguentIdCamp()
{
    return ++fDarrerIdCamp;
}

// EscriuHTML finds pictures by this exact form and cuts off the seven characters of the prefix, so
// the two must change together.
QString tZ72DocumentRTF::NomNouImatge()
{
    return QStringLiteral("z72img:%1").arg(++fDarrerImatge);
}

namespace {

// The child frames are counted as well, so a text whose content is just an empty table is not
// taken as blank.
bool BuidaText(const QTextDocument* parDoc)
{
    return parDoc->isEmpty() && parDoc->blockCount() <= 1 && !parDoc->rootFrame()->childFrames().size();
}

}  // namespace

// Page 1 shows its own header when PrimeraPropia is set, even a blank one, which then means no
// header rather than the common one. From page 2 on, a blank trpSeguents falls back to trpTotes. A
// null answer means nothing to draw.
QTextDocument* tZ72DocumentRTF::CapcaleraDePagina(int parPagina) const
{
    QTextDocument* d = nullptr;
    if (parPagina == 1)
        d = PrimeraPropia ? fCapcaleres[trpPrimera].get() : fCapcaleres[trpTotes].get();
    else
        d = BuidaText(fCapcaleres[trpSeguents].get()) ? fCapcaleres[trpTotes].get() : fCapcaleres[trpSeguents].get();
    return BuidaText(d) ? nullptr : d;
}

QTextDocument* tZ72DocumentRTF::PeuDePagina(int parPagina) const
{
    QTextDocument* d = nullptr;
    if (parPagina == 1)
        d = PrimeraPropia ? fPeus[trpPrimera].get() : fPeus[trpTotes].get();
    else
        d = BuidaText(fPeus[trpSeguents].get()) ? fPeus[trpTotes].get() : fPeus[trpSeguents].get();
    return BuidaText(d) ? nullptr : d;
}

// ---- Fields ----

namespace {

// Visits the text block by block, table cells included. One field can arrive as several fragments,
// since a fragment ends where the character format changes.
template <class F>
void PerCadaFragment(const QTextDocument* parDoc, F parFunc)
{
    for (QTextBlock b = parDoc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                parFunc(it.fragment());
}

QList<tZ72CampRTF> LlistaCamps(const QTextDocument* parDoc)
{
    QList<tZ72CampRTF> r;
    QHash<int, int> index;
    PerCadaFragment(parDoc, [&](const QTextFragment& f) {
        const QTextCharFormat fmt = f.charFormat();
        const int id = fmt.intProperty(PropCampId);
        if (id <= 0 || fmt.hasProperty(PropMarcaFiCamp))
            return;
        auto it = index.find(id);
        // Joins a fragment to the field only when it starts where the field ends: 4 characters at
        // position 10 are continued at 14. With a gap, such as a paragraph break, the same id gets
        // a second entry and index moves on to it.
        if (it != index.end() && r[*it].Posicio + r[*it].Longitud == f.position()) {
            r[*it].Text += f.text();
            r[*it].Longitud += f.length();
            return;
        }
        tZ72CampRTF c;
        c.Id = id;
        c.Nom = fmt.stringProperty(PropCampNom);
        c.Text = f.text();
        c.Posicio = f.position();
        c.Longitud = f.length();
        // A field without a stored type reads as 0 and is taken as a merge field.
        c.Tipus = tZ72TipusCamp(fmt.intProperty(PropCampTipus) ? fmt.intProperty(PropCampTipus) : tcCampFusio);
        c.Editable = fmt.boolProperty(PropCampEditable);
        index.insert(id, int(r.size()));
        r << c;
    });
    return r;
}

}  // namespace

QList<tZ72CampRTF> tZ72DocumentRTF::Camps() const
{
    return LlistaCamps(fCos.get());
}

QList<tZ72CampRTF> CampsTextRTF(const QTextDocument* parText)
{
    return parText != nullptr ? LlistaCamps(parText) : QList<tZ72CampRTF>();
}

bool tZ72DocumentRTF::PosaTextCamp(int parId, const QString& parText)
{
    return PosaTextCampTextRTF(fCos.get(), parId, parText);
}

bool PosaTextCampTextRTF(QTextDocument* parDoc, int parId, const QString& parText)
{
    if (parDoc == nullptr)
        return false;
    for (const tZ72CampRTF& c : LlistaCamps(parDoc)) {
        if (c.Id != parId)
            continue;
        QTextCursor cur(parDoc);
        cur.setPosition(c.Posicio);
        // A cursor answers the format of the character before its position, so it is put just
        // after the field's first character. At Posicio it would give the format of whatever
        // precedes the field.
        cur.setPosition(c.Posicio + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat fmt = cur.charFormat();
        cur.setPosition(c.Posicio);
        cur.setPosition(c.Posicio + c.Longitud, QTextCursor::KeepAnchor);
        // The insertion replaces the selection and gives the whole new text the first character's
        // format, field properties included. Positions in the list are stale from here, hence the
        // return at once.
        cur.insertText(parText.isEmpty() ? QStringLiteral(" ") : parText, fmt);
        return true;
    }
    return false;
}

void tZ72DocumentRTF::PosaEditableCamp(int parId, bool parEditable)
{
    for (const tZ72CampRTF& c : Camps()) {
        if (c.Id != parId)
            continue;
        QTextCursor cur(fCos.get());
        cur.setPosition(c.Posicio);
        cur.setPosition(c.Posicio + c.Longitud, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setProperty(PropCampEditable, parEditable);
        // Merging changes this one property and leaves fonts and the other field properties alone.
        // No text moves, so the remaining positions stay good and further entries of the same id
        // are treated too.
        cur.mergeCharFormat(f);
    }
}

int tZ72DocumentRTF::InsereixCamp(QTextCursor& parCursor, const QString& parNom, const QString& parText,
                                  tZ72TipusCamp parTipus)
{
    // The field takes the look of the text at the cursor; the id, name and type set below replace
    // those of a field the cursor may stand in.
    QTextCharFormat f = parCursor.charFormat();
    const int id = SeguentIdCamp();
    f.setProperty(PropCampId, id);
    f.setProperty(PropCampNom, parNom);
    f.setProperty(PropCampTipus, int(parTipus));
    parCursor.insertText(parText.isEmpty() ? QStringLiteral(" ") : parText, f);
    // What is typed after the field is not part of it.
    QTextCharFormat despres = f;
    despres.clearProperty(PropCampId);
    despres.clearProperty(PropCampNom);
    despres.clearProperty(PropCampTipus);
    despres.clearProperty(PropCampEditable);
    parCursor.setCharFormat(despres);
    return id;
}

// Answers false, with the document unchanged, for bytes that are not PNG or JPEG, are too big or
// cannot be decoded. The format is the one the reader detects in the bytes.
bool tZ72DocumentRTF::InsereixImatge(QTextCursor& parCursor, const QByteArray& parDades, int parAmpleTwips,
                                     int parAltTwips)
{
    QBuffer buf;
    buf.setData(parDades);
    QImageReader lector(&buf);
    const QByteArray format = lector.format();
    if (format != "png" && format != "jpeg")
        return false;
    const QSize mida = lector.size();
    // Measured before decoding, so an oversized picture never takes its memory. The product is
    // made in 64 bits: 8000 by 5000 is exactly the limit and passes.
    if (!mida.isValid() || qint64(mida.width()) * mida.height() > kRTFPixelsImatgeMaxim)
        return false;
    QImage img = lector.read();
    if (img.isNull())
        return false;
    const QString nom = NomNouImatge();
    fCos->addResource(QTextDocument::ImageResource, QUrl(nom), img);
    Imatges.insert(nom, {parDades, format});
    QTextImageFormat f;
    f.setName(nom);
    // Each side is settled on its own: 1440 twips become 96 units, and a side not given takes the
    // picture's pixels.
    f.setWidth(parAmpleTwips > 0 ? TwipsAUnitats(parAmpleTwips) : img.width());
    f.setHeight(parAltTwips > 0 ? TwipsAUnitats(parAltTwips) : img.height());
    parCursor.insertImage(f);
    return true;
}

// ---- HTML and plain text ----

void tZ72DocumentRTF::LlegeixHTML(const QString& parHTML)
{
    // Done first because setHtml replaces the body alone; headers, page, pictures and counters of
    // the former content would otherwise remain.
    Neteja();
    fCos->setHtml(parHTML);
    fCos->setDocumentMargin(0);
}

void tZ72DocumentRTF::LlegeixText(const QString& parText)
{
    Neteja();
    fCos->setPlainText(parText);
    fCos->setDocumentMargin(0);
}

QString tZ72DocumentRTF::EscriuText() const
{
    QString t = fCos->toPlainText();
    // Pictures, objects and box marks are not text.
    t.remove(QChar::ObjectReplacementCharacter);
    t.remove(QChar(0));
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t;
}

// Copies the HTML piece by piece, desde marking the end of the last picture replaced, so inserted
// data is not searched again.
QString tZ72DocumentRTF::EscriuHTML(QMap<QString, QByteArray>* parImatgesCid) const
{
    QString html = fCos->toHtml();
    // Every picture of the document is ours (a resource name); the page shows its bytes inline,
    // or as a content id of the mail it goes in.
    static const QRegularExpression re(QStringLiteral("src=\"(z72img:\\d+)\""));
    QString r;
    qsizetype desde = 0;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        r += QStringView(html).mid(desde, m.capturedStart() - desde);
        const QString nom = m.captured(1);
        QByteArray dades, tipus;
        if (Imatges.contains(nom)) {
            dades = Imatges[nom].Dades;
            tipus = Imatges[nom].Tipus;
        } else {
            // A picture without kept bytes is encoded afresh as PNG from the body's resource.
            const QImage img = fCos->resource(QTextDocument::ImageResource, QUrl(nom)).value<QImage>();
            QBuffer b(&dades);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
            tipus = "png";
        }
        if (parImatgesCid) {
            // The number after the prefix makes the id, so z72img:3 starts as img3; a picture
            // shown twice has one id and one map entry.
            const QString cid = QStringLiteral("img%1@quorva").arg(nom.mid(7));
            parImatgesCid->insert(cid, dades);
            r += QStringLiteral("src=\"cid:%1\"").arg(cid);
        } else {
            r += QStringLiteral("src=\"data:image/%1;base64,%2\"")
                     .arg(QString::fromLatin1(tipus), QString::fromLatin1(dades.toBase64()));
        }
        desde = m.capturedEnd();
    }
    r += QStringView(html).mid(desde);
    return r;
}
