// The language upload of the wrench conversation: the start telegram with the language byte, the
// data part in datagrams of 60 bytes, the end telegram with the header, the wrench's answers to
// them, and the transfer log "font_log_<serial>" in the working directory.

#include "devicelink/CorvanStateMachine.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/created_file.h"
#include "devicelink/language_upload.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// n bytes from p, each as " <prefix><two hex digits>".
std::string hex_bytes(const uint8_t *p, int n, const char *prefix) {
  std::string text;
  char one[16];
  for (int i = 0; i < n; ++i) {
    snprintf(one, sizeof one, " %s%02x", prefix, p[i]);
    text += one;
  }
  return text;
}

// The datagram as it goes out: its counts, the telegram's first eight bytes, the data.
void log_datagram(FILE *log, const LanguageUpload &u, const tgm_buffer &tx) {
  fprintf(log, "%3d SENDING FONT DATAGRAM: tgmdatalen:%2d langdata:%3d datasent:%3d\n", u.datagram_count,
          int(u.datagram_length), int(u.language_length), int(u.language_sent));
  fprintf(log, "TGM header: 0x%02x", tx.bytes[TGM_START]);
  fputs(hex_bytes(tx.bytes + TGM_LEN, 7, "0x").c_str(), log);
  fprintf(log, "\n\t%s\n", hex_bytes(u.language_data(), int(u.datagram_length), "0x").c_str());
}

// The wrench's acknowledgement: the bytes it echoes, then its three leading bytes.
void log_acknowledgement(FILE *log, const uint8_t *p, int payload) {
  auto at = [&](int i) { return i < payload ? p[i] : 0; };
  int echoed_end = std::min(at(2) + 2, payload - 1);  // never past what came
  fprintf(log, "\t%s\n", hex_bytes(p + 3, std::max(0, echoed_end - 2), "0x").c_str());
  fprintf(log, "TGM header: 0x%02x 0x%02x 0x%02x\n\n", at(0), at(1), at(2));
}

}  // namespace

bool select_language_data(LanguageUpload &upload, CorvanHost &host) {
  uint16_t chosen = host.chosen_wrench_language();
  if (chosen == CorvanHost::language_none) return false;
  CorvanHost::LanguageBlock block = host.builtin_language_selected() && chosen == CorvanHost::language_builtin
                                        ? host.builtin_language_block()
                                        : host.built_language_block();
  if (block.data.empty()) return false;
  upload.language_header = block.header;
  upload.block = std::move(block.data);
  upload.language_length = uint32_t(upload.block.size());
  upload.language_sent = 0;
  // A block shorter than one datagram goes whole; nothing behind it is sent.
  upload.datagram_length = std::min(LanguageUpload::full_datagram, upload.language_length);
  upload.language = chosen;
  return true;
}

bool language_datagram_unbuilt(const LanguageUpload &upload) {
  if (upload.text_offset() >= upload.language_sent) return false;
  const uint8_t *data = upload.language_data();
  return std::all_of(data, data + upload.datagram_length, [](uint8_t b) { return b == 0xFF; });
}

std::string transfer_log_name(uint32_t serial) { return "font_log_" + std::to_string(int32_t(serial)); }

bool CorvanStateMachine::prepare_language_upload(bool write_follows) {
  if (!select_language_data(language_upload, *main_window)) {
    message("no language block to upload\n");
    return false;
  }
  language_upload.write_follows = write_follows;
  language_upload.attempts = 0;
  language_upload.answer_due = language_upload.answer_late = false;
  return true;
}

void CorvanStateMachine::send_font_telegram(int sub_state) {
  LanguageUpload &u = language_upload;
  switch (sub_state) {
    case SUBS_FONT_START: {
      begin(LanguageUpload::command);
      add(LanguageUpload::start);
      add(main_window->language_byte(u.language));
      send();
      u.running = true;
      ++u.attempts;
      main_window->progress_show_language(main_window->language_name(u.language));
      main_window->progress_fraction(0);
      main_window->set_device_buttons_sensitive(false);
      // Only a regular file: a FIFO at the name would hold the window until someone read it.
      int log_error = 0;
      u.transfer_log.reset(open_regular_stream(transfer_log_name(lsm_serial(&ctx)), log_error));
      if (!u.transfer_log) show_error_box(norvane_tr("Opening the logfile failed. Loggin disabled."));
      u.datagram_count = 1;
      break;
    }
    case SUBS_FONT_DATA:
      send_datagram();
      break;
    case SUBS_FONT_END: {
      begin(LanguageUpload::command);
      add(LanguageUpload::end);
      tgm_add_bytes(&link->tx, u.language_header.data(), unsigned(u.language_header.size()));
      tgm_finish(&link->tx);
      main_window->progress_hide();
      if (u.transfer_log) {
        // No more than the telegram's own payload: what lies behind it is left from earlier telegrams.
        int payload = link->tx.bytes[TGM_LEN] - 1;
        int n = std::min(int(u.datagram_length), payload);
        fprintf(u.transfer_log.get(), "%s\n", hex_bytes(link->tx.bytes + TGM_PAYLOAD, n, "0x").c_str());
      }
      send();
      main_window->set_device_buttons_sensitive(true);
      break;
    }
    default:
      break;
  }
}

void CorvanStateMachine::send_datagram() {
  LanguageUpload &u = language_upload;
  begin(LanguageUpload::command);
  add(LanguageUpload::datagram);
  tgm_add_bytes(&link->tx, u.language_data(), u.datagram_length);
  tgm_finish(&link->tx);
  out("SENDING FONT DATAGRAM:\n");
  if (u.transfer_log) log_datagram(u.transfer_log.get(), u, link->tx);
  // Checked whether or not there is a log: an unbuilt store must never reach the wrench as texts.
  if (language_datagram_unbuilt(u)) {
    end_transfer(
        norvane_tr("ERROR: Language data corrupted. Please reconnect the device to repair the langauge data."));
    return;
  }
  send();
}

void CorvanStateMachine::language_upload_disturbed() {
  LanguageUpload &u = language_upload;
  u.answer_due = u.answer_late = false;
  if (u.attempts >= LanguageUpload::max_attempts) {
    end_transfer(norvane_tr("The language upload failed. It is offered again when the wrench is connected next."));
    return;
  }
  message("the language upload starts over\n");
  u.language_sent = 0;
  u.datagram_length = std::min(LanguageUpload::full_datagram, u.language_length);
  set_target(SUBS_FONT_START);
}

void CorvanStateMachine::font_answer(const uint8_t *p, int length_byte) {
  LanguageUpload &u = language_upload;
  int payload = length_byte - 1;
  if (payload < 1) return;
  if (p[0] != LanguageUpload::start && p[0] != LanguageUpload::datagram && p[0] != LanguageUpload::end) return;
  if (!u.running) {
    // A stray answer must not move a conversation that is doing something else.
    lsm_repeated_message(&ctx, "language upload answer without an upload\n");
    return;
  }
  if (!u.answer_due || u.answer_late) {
    // A second answer, or a late one: what the wrench holds is not known.
    lsm_repeated_message(&ctx, "language upload answer with none due\n");
    language_upload_disturbed();
    return;
  }
  u.answer_due = false;
  std::string echo = hex_bytes(p, length_byte, "+0x") + "\n";
  if (p[0] == LanguageUpload::start) {
    set_target(SUBS_FONT_DATA);
    ctx.quiet_count = upload_pause;
    ctx.answer_timeouts_left = transfer_answer_timeouts;
    out("FONT TRANSFER STARTED", "FONT TRANSFER STARTED:\n" + echo);
  } else if (p[0] == LanguageUpload::datagram) {
    datagram_accepted();
    out("FONT TRANSFER echo", echo);
    if (u.transfer_log) log_acknowledgement(u.transfer_log.get(), p, payload);
  } else {
    out("FONT TRANSFER QUIT:\n");
    language_upload_ended();
  }
}

void CorvanStateMachine::datagram_accepted() {
  LanguageUpload &u = language_upload;
  u.language_sent += u.datagram_length;
  u.datagram_count += 1;
  out("FONT TRANSFER RUNNING", "FONT TRANSFER RUNNING font_written,fontmap_size,fontlen_towrite" +
                                   std::to_string(u.language_sent) + "," + std::to_string(u.language_length) + "," +
                                   std::to_string(u.datagram_length) + "\n");
  ctx.quiet_count = upload_pause;
  ctx.answer_timeouts_left = transfer_answer_timeouts;
  if (u.language_sent >= u.language_length) {
    // The end goes once the line is quiet: a doubled answer to the last datagram shows first.
    await_quiet_line();
    main_window->set_status("...", false);
  } else if (u.language_sent + u.datagram_length > u.language_length) {
    u.datagram_length = u.language_length - u.language_sent;
  }
  uint32_t sent = std::min(u.language_sent, u.language_length);
  main_window->progress_fraction(double(sent) / u.language_length);
  uint64_t percent = uint64_t(sent) * 100 / u.language_length;
  main_window->set_status(std::string(norvane_tr("writing font and language data:")) + " " +
                              std::to_string(percent) + "%",
                          true);
}

void CorvanStateMachine::language_upload_ended() {
  LanguageUpload &u = language_upload;
  u.running = false;
  u.transfer_log.reset();
  u.retry_serial = 0;
  // The wrench holds the block's language now; a write waiting for it needs no second upload.
  if (u.language_header[4] && u.language_header[5])
    wrench_language = uint16_t(u.language_header[4] | u.language_header[5] << 8);
  upload_pending = false;
  ctx.quiet_count = 0;
  // A write that waited for the upload goes on; only an upload made on its own restarts the wrench.
  if (u.write_follows)
    set_target(SUBS_START_WRITE);
  else
    restart_unless_a_write_waits();
}
