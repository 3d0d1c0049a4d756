"""Node builders the layout scripts share: rectangles, nodes, images, texts,
labels, buttons, vertical lists, and writing a tree as the JSON the game reads.
"""
import json
import os

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Assets", "GameResources", "UI")

INK = "#402010FF"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = rect((0, 0), (1, 1))


def centre(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def top_left(pos, size):
    return rect((0, 1), (0, 1), pos, size, (0, 1))


def top_right(pos, size):
    return rect((1, 1), (1, 1), pos, size, (1, 1))


def top_centre(pos, size):
    return rect((0.5, 1), (0.5, 1), pos, size)


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def image(color, raycast=True):
    c = {"type": "Image", "color": color}
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size, color=INK, align="MiddleCenter", rich=True):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "richText": rich}


def label(name, r, t, size, color=INK, align="MiddleCenter", active=True, rich=True):
    return node(name, r, [text(t, size, color, align, rich)], active=active)


def button(name, r, caption, color="#F6C64AFF", size=28, active=True, text_color="#603010FF", rich=True):
    return node(name, r, [image(color), {"type": "Button"}],
                [label("Text", FULL, caption, size, text_color, rich=rich)], active=active)


def scroll(name, r, cell, default_size, spacing=10, pool=6):
    return node(name, r, [{"type": "LoopScrollRect", "direction": "Vertical", "cellTemplate": cell, "poolSize": pool,
                           "defaultCellSize": default_size, "spacing": spacing}],
                [node("Viewport", FULL, [{"type": "Mask"}, image("#FFFFFF01")],
                      [node("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [])])])


def write(folder, name, tree):
    with open(os.path.join(UI, folder, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")
