/*
 * Plays 16-bit samples through a Qt audio sink in push mode: Start opens the default output and
 * keeps the device the sink hands back, and GotAudioSample writes each batch into it. Close clears
 * both pointers, so later batches only raise the dropped count, which a restart does not reset.
 */
#include "speaker_audio_sink.h"

#include "services_texts.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

SpeakerAudioSink::SpeakerAudioSink(QObject *parent)
    : QObject(parent)
{
}

SpeakerAudioSink::~SpeakerAudioSink()
{
    Close();
}

QList<AudioFormat> SpeakerAudioSink::Formats()
{
    return { PcmuFormat() };
}

bool SpeakerAudioSink::Start()
{
    // A second Start replaces the running output; without this the old sink's pointer would be
    // overwritten while it still plays.
    Close();
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        problem = ServicesTexts::SpeakerNoDeviceText;
    } else if (!output.isFormatSupported(format)) {
        problem = ServicesTexts::SpeakerFormatUnsupportedText;
    } else {
        sink = new QAudioSink(output, format, this);
        // 5 seconds at 8000 samples of 2 bytes make 80000 bytes; the size only takes effect when
        // set before start().
        sink->setBufferSize(format.bytesForDuration(qint64(BufferSeconds) * 1000 * 1000));
        device = sink->start();
        if (!device) {
            problem = ServicesTexts::SpeakerNoDeviceText;
            delete sink;
            sink = nullptr;
        } else {
            problem.clear();
            return true;
        }
    }
    Q_EMIT CannotPlay(problem);
    return false;
}

void SpeakerAudioSink::GotAudioSample(const std::vector<int16_t> &samples)
{
    if (!device || !sink) {
        dropped += static_cast<qint64>(samples.size());
        return;
    }
    QByteArray bytes(static_cast<qsizetype>(samples.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<uint16_t>(samples[i]);
        bytes[static_cast<qsizetype>(2 * i)] = static_cast<char>(value & 0xff);
        bytes[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>(value >> 8);
    }
    // What the buffer has no room for is dropped, whole samples at a time.
    const qint64 room = sink->bytesFree() & ~qint64(1);
    // With 101 bytes free, room is 100: a batch of 160 samples gets 100 of its 320 bytes written
    // and 110 samples counted as dropped. A failed write returns -1, taken as 0, so the whole
    // batch counts.
    const qint64 written = device->write(bytes.constData(), std::min<qint64>(room, bytes.size()));
    dropped += (bytes.size() - std::max<qint64>(0, written)) / 2;
}

void SpeakerAudioSink::Close()
{
    if (sink) {
        sink->stop();
        delete sink;
        sink = nullptr;
    }
    device = nullptr;
}
