#pragma once

#include "wav_file_audio_source.h"

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QAudioSink;

/// Plays received call audio on the default audio output: 8 kHz, 16-bit, mono, with a buffer of
/// 5 seconds; samples that do not fit into it are dropped. Nothing creates one yet.
///
/// Without an audio output (or one that cannot play that format) Start says so through
/// CannotPlay and Problem, and every batch is dropped. Runs on the thread that created it.
class SpeakerAudioSink : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeakerAudioSink)

public:
    static constexpr int SampleRate = 8000;
    static constexpr int BufferSeconds = 5;

    explicit SpeakerAudioSink(QObject *parent = nullptr);
    ~SpeakerAudioSink() override;

    /// The formats the sink takes: PCMU only.
    static QList<AudioFormat> Formats();

    /// Opens the output and starts playing; false (and CannotPlay) when there is no usable one.
    bool Start();
    /// Appends one batch of 16-bit samples (2 bytes each) to the buffer; before Start, or
    /// without an output, the batch is dropped.
    void GotAudioSample(const std::vector<int16_t> &samples);
    /// Stops and releases the output.
    void Close();
    /// Pausing and resuming do nothing: the buffer simply runs empty.
    void Pause() { }
    void Resume() { }

    /// Whether Start opened an output that plays.
    bool IsPlaying() const { return device != nullptr; }
    /// Why the sink cannot play; empty while it can.
    QString Problem() const { return problem; }
    /// Samples dropped because there was no output or the buffer was full.
    qint64 DroppedSamples() const { return dropped; }

Q_SIGNALS:
    /// Start found no output that plays 8 kHz 16-bit mono; `reason` says which.
    void CannotPlay(const QString &reason);

private:
    QAudioSink *sink = nullptr;
    QPointer<QIODevice> device;
    QString problem;
    qint64 dropped = 0;
};
