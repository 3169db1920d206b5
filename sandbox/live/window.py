"""Live's window: paints the layout, and turns keys and clicks into actions."""

import socket
import tkinter
from tkinter import filedialog

from application import Refused
from layout import lay_out

TICK_MS = 40
HINT = 'Type "clip chorus" or "track Pad" and press Enter. A right click removes.'
FONT = ("sans-serif", -13)
BOLD = (*FONT, "bold")
DESK, INK, FAINT, DARK, ACCENT = "#1b1c20", "#e8e8ec", "#9b9ca6", "#17181b", "#ffb347"
FILLS = {"pane": "#2a2c32", "button": "#41444d", "lane": "#33353c", "device": "#41444d", "sound": "#e8e8ec"}
TRACK_COLOURS = ["#f28f8f", "#8fd0f2", "#b5e48c", "#d7a9f5", "#f5d76e", "#7fe0cf"]


def fill_of(element):
    if element.role in ("clip", "header"):
        return TRACK_COLOURS[element.colour % len(TRACK_COLOURS)]
    if element.active and element.role != "sound":
        return ACCENT if element.role == "button" else "#454852"
    return FILLS.get(element.role)


class Window:
    def __init__(self, live):
        self._live = live
        self._message = HINT
        self.tree = None  # the layout as it was last painted

        self.root = tkinter.Tk(className="Live")
        self.root.client(socket.gethostname())  # only then does Tk tell the window manager its process id
        self.root.geometry("860x480-20+40")
        self.root.minsize(720, 360)
        self.root.protocol("WM_DELETE_WINDOW", live.quit)
        self._canvas = tkinter.Canvas(self.root, background=DESK, highlightthickness=0)
        self._canvas.pack(fill="both", expand=True)
        self._entry = tkinter.Entry(self.root, font=FONT, background=DARK, foreground=INK, insertbackground=INK)
        self._entry.configure(relief="flat", highlightthickness=0)
        self._entry.focus_set()

        self._bind(self.root, "<Control-s>", lambda _: live.save())
        self._bind(self.root, "<Control-Alt-Shift-F>", lambda _: live.toggle_freeze())
        self._bind(self._entry, "<Return>", self._add_typed_line)
        self._bind(self._canvas, "<Button-1>", self._click)
        self._bind(self._canvas, "<Button-3>", self._remove)

    def run(self, on_tick):
        """Returns when Live has been told to quit."""

        def tick():
            self.root.after(TICK_MS, tick)
            on_tick()
            self._live.tick()
            self._refresh()
            if not self._live.running:
                self.root.quit()

        self.root.after(0, tick)
        self.root.mainloop()

    def _bind(self, widget, keys, action):
        def attempt(event):
            try:
                self._message = HINT
                action(event)
            except (Refused, OSError) as error:
                self._message = str(error)

        widget.bind(keys, attempt)

    def _element_at(self, event):
        return [element for element in self.tree.walk() if element.rect.contains(event.x, event.y)][-1]

    def _add_typed_line(self, _event):
        self._live.add_line(self._live.selected and self._live.selected.name, self._entry.get())
        self._entry.delete(0, "end")

    def _click(self, event):
        element = self._element_at(event)
        if element.track:
            self._live.select(element.track)
        elif element.role == "button":
            self._press(element.name)

    def _press(self, button):
        live, sets = self._live, [("Live sets", "*.als")]
        if button in ("Play", "Stop"):
            live.play(button == "Play")
        elif button in ("Freeze", "Unfreeze"):
            live.toggle_freeze()
        elif button == "Save":
            live.save()
        elif button == "Save as" and (path := filedialog.asksaveasfilename(filetypes=sets, defaultextension=".als")):
            live.save(path)
        elif button == "Open" and (path := filedialog.askopenfilename(filetypes=sets)):
            live.open(path)

    def _remove(self, event):
        element = self._element_at(event)
        if element.line:
            self._live.remove_line(element.track, element.line)
        elif element.role == "header":
            self._live.remove_track(element.track)

    def _refresh(self):
        song = self._live.song
        title = f"{song.path.stem if song.path else 'Untitled'}{'*' if self._live.unsaved else ''} - Live (stand-in)"
        if title != self.root.title():
            self.root.title(title)
        message = self._message if song.opaque is None else "This set is not in the stand-in's text format."
        tree = lay_out(self._live, message, self._canvas.winfo_width(), self._canvas.winfo_height())
        if tree != self.tree:
            self.tree = tree
            self._canvas.delete("all")
            for element in tree.walk():
                self._paint(element)

    def _paint(self, element):
        x, y, width, height = element.rect
        middle = y + height // 2
        if fill := fill_of(element):
            chosen = element.active and element.role == "header"
            self._canvas.create_rectangle(x, y, x + width, y + height, fill=fill, outline=INK, width=2 if chosen else 0)
        if element.role == "entry":
            self._entry.place(x=x, y=y, width=width, height=height)
        elif element.role == "button":
            self._text(x + width // 2, middle, element.name, DARK if element.active else INK, anchor="center")
        elif element.role == "label":
            self._text(x + 2, middle, element.name, FAINT)
        elif element.role == "device":
            self._text(x + 8, y + 16, element.name, INK, font=BOLD)
            self._text(x + 8, y + 32, element.detail, FAINT, anchor="nw", width=width - 16)
        elif element.role in ("header", "clip", "sound"):
            self._text(x + 8, middle, element.name, DARK, font=BOLD if element.role == "header" else FONT)
            self._text(x + width - 8, middle, element.detail, DARK, anchor="e")

    def _text(self, x, y, text, colour, anchor="w", font=FONT, **options):
        self._canvas.create_text(x, y, text=text, fill=colour, anchor=anchor, font=font, **options)
