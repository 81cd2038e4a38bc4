#pragma once
// The text form of report documents: save, load (strict: malformed text gives false and the line where
// reading failed, never a crash or a hang), the step that makes a loaded report whole, and letterheads.
#include <QByteArray>
#include <QString>

#include <memory>

class tLLComponent;
class tLLDocument;
class tLLInforme;
class tLLBanda;
class tLLEditorRTF;

// Where and why a load failed; Linia 0 when the failure is not tied to a line.
struct tLLErrorLectura {
    int Linia = 0;
    QString Missatge;
    QString Text() const;
};

class tLLImagen;
// Whether a picture's stored bytes are of a format the program writes and reads: an enhanced metafile as
// the metafile, PNG or JPEG as the bitmap (nothing stored is fine). Anything else is refused with the reason.
// The reader below refuses a document holding any other.
bool FormatImatgeAdmes(const tLLImagen& parImatge, QString* parMotiu = nullptr);

// Writes a document or any part as text (lines ended by CR LF); clears the component's own name first.
QByteArray GravaDocumentLlistat(tLLComponent& parComponent);

// Loads a document or a part. With parBuidar the document's parts and user filter go first; otherwise
// the loaded parts follow the existing ones. An empty text is true with nothing read. A text that
// cannot be converted is false before anything is read; a class, property or value the model does not
// have is false with the objects read so far kept. Letterheads are applied in every case but the empty
// text.
bool LlegeixDocumentLlistat(tLLDocument& parDocument, const QByteArray& parText, const QByteArray* parMembretes,
                            bool parBuidar, const QByteArray* parMembreteRTF, tLLErrorLectura* parError = nullptr);

// Copies the first band of every report of the letterhead document into every report of the document,
// as a letterhead band; then puts the rich-text letterhead into every rich-text page whose editor already
// has a header.
void AplicaMembretesDocument(tLLDocument& parDocument, const QByteArray* parMembretes, const QByteArray* parMembreteRTF);

// Adds to the report a letterhead band copied from the band with its stored properties and items.
tLLBanda* CopiaBandaMembrete(const tLLBanda& parBanda, tLLInforme& parInforme);

// A copy of an object with its stored properties and children (no owner).
std::unique_ptr<tLLComponent> ClonaComponent(const tLLComponent& parOrigen);

// Reads a letterhead document; when its first part is a mail-merge part, each of its rich-text pages goes
// into the editor's header for the pages its range names. A page that cannot be copied is skipped.
void AplicaMembreteRTF(tLLEditorRTF& parEditor, const QByteArray& parMembreteRTF);
